// A store: keys (text) mapped to value lists (ordered lists of texts). Keys keep the order in
// which they were first added, which is also the order the save file lists them in; keys are
// never removed one by one, only the whole store is cleared. Copies are deep: a copied store
// shares no list with its source.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class Store {
 public:
  using List = std::vector<std::string>;
  using Entry = std::pair<std::string, List>;

  Store() = default;
  Store(std::initializer_list<Entry> entries);

  // The key's list, or nullptr when the key is absent.
  List* Find(std::string_view key);
  const List* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The key's list, added empty at the end when absent.
  List& Ensure(std::string_view key);
  // The key's list becomes `list` (the key is added at the end when absent).
  void Set(std::string_view key, List list);
  void Clear();

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Entries in key order.
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // Same keys in the same order with the same lists.
  bool operator==(const Store& other) const { return entries_ == other.entries_; }

 private:
  // Lets the index be searched with a string_view, without making a string first.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;  // key -> position in entries_
};

// JSON form: one member per key in store order, each an array of strings. Reading accepts any
// object whose members are arrays of strings; anything else throws nlohmann's type_error.
void to_json(nlohmann::ordered_json& j, const Store& store);
void from_json(const nlohmann::ordered_json& j, Store& store);
