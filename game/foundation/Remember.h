// Transient memory: names to texts for the whole run, never saved. Carries what one scene
// must tell the next (chosen level, thresholds, what a retry resumes, first-clear effects).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/Singleton.h"

class Remember_Class {
 public:
  std::string Name;
  std::string Content;
  void Set(const std::string& _name, const std::string& _content) {
    Name = _name;
    Content = _content;
  }
};

class Remember : public Singleton<Remember> {
 public:
  std::vector<Remember_Class> _List;

  void Set(const std::string& _name, const std::string& _content);
  // Adds the numbers held in the entry and in `_content` (each 0 when not a number).
  void Plus(const std::string& _name, const std::string& _content);
  // The entry's text; the empty text when there is none.
  std::string Get(const std::string& _name) const;
  void Remove(const std::string& _name);
  void Clear();

  // Set only when the name reads as the empty text.
  void SetIfEmpty(const std::string& _name, const std::string& _content);
  // Get parsed as a 32-bit float; nothing for an empty or non-numeric text.
  std::optional<float> GetFloat(const std::string& _name) const;
  std::optional<int> GetInt(const std::string& _name) const;
  bool Has(const std::string& _name) const { return Find(_name) != nullptr; }

  // The seven keys a level run keeps for a retry and the menu's level start empties.
  static const std::vector<std::string>& RunKeys();

 private:
  const Remember_Class* Find(const std::string& _name) const;
  Remember_Class* Find(const std::string& _name);
};
