/*
 * Keeps the entries in a vector for their order and a hash index from key to position for quick
 * lookup. Ensure is the one place that adds a key, and it extends both together; Clear empties
 * both. Since no entry is removed or moved singly, the stored positions stay right.
 */
#include "game/persistence/Store.h"

// Goes through Set, so a repeated key keeps its first place and takes the last list.
Store::Store(std::initializer_list<Entry> entries) {
  for (const auto& [key, list] : entries) Set(key, list);
}

Store::List* Store::Find(std::string_view key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const Store::List* Store::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// The reference, like a pointer from Find, may dangle once another new key makes the vector grow.
Store::List& Store::Ensure(std::string_view key) {
  if (List* found = Find(key)) return *found;
  // The size before appending is the position the new entry is about to take.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), List{});
  return entries_.back().second;
}

void Store::Set(std::string_view key, List list) { Ensure(key) = std::move(list); }

void Store::Clear() {
  entries_.clear();
  index_.clear();
}

void to_json(nlohmann::ordered_json& j, const Store& store) {
  j = nlohmann::ordered_json::object();
  // Store keys are unique already: append straight to the object's member list instead of
  // letting it search all earlier keys for every new one.
  auto& members =
      static_cast<nlohmann::ordered_json::object_t::Container&>(j.get_ref<nlohmann::ordered_json::object_t&>());
  members.reserve(store.size());
  for (const auto& [key, list] : store) members.emplace_back(key, list);
}

void from_json(const nlohmann::ordered_json& j, Store& store) {
  using nlohmann::ordered_json;
  if (!j.is_object())
    throw ordered_json::type_error::create(302, "a store must be a JSON object, not " + std::string(j.type_name()), &j);
  // Filled aside, so a type error halfway leaves the caller's store unchanged.
  Store out;
  for (const auto& [key, value] : j.items()) {
    if (!value.is_array())
      throw ordered_json::type_error::create(302, "member \"" + key + "\" must be a list of texts", &value);
    Store::List list;
    list.reserve(value.size());
    for (const auto& element : value) {
      if (!element.is_string())
        throw ordered_json::type_error::create(302, "member \"" + key + "\" holds a non-text element", &element);
      list.push_back(element.get<std::string>());
    }
    out.Set(key, std::move(list));
  }
  store = std::move(out);
}
