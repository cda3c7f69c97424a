// The player's options as the foundation reads them (the sound switch). The save data keeps
// them and plugs itself in here when its types are registered, so this layer never includes
// the one above it. Without save data there is no store, and the defaults hold.
#pragma once

#include <string>

class OptionStore {
 public:
  virtual ~OptionStore() = default;
  // Whether the option was ever set.
  virtual bool Has(const std::string& name) const = 0;
  virtual bool Is(const std::string& name, const std::string& value) const = 0;
  virtual void Set(const std::string& name, const std::string& value) = 0;

  // The running game's store, found (or made) as the save data's own accessor does; nullptr
  // without save data or while the game quits.
  static OptionStore* Find();
  // Installs how Find() finds the store; the save data calls it once.
  static void Provide(OptionStore* (*find)());
};
