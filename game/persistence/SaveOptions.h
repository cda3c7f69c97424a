// The save data as the foundation's option store: each call reads or writes the current
// save slot through Data_Manager.
#pragma once

#include "game/foundation/OptionStore.h"

class SaveOptions final : public OptionStore {
 public:
  bool Has(const std::string& name) const override;
  bool Is(const std::string& name, const std::string& value) const override;
  void Set(const std::string& name, const std::string& value) override;

  // The store while a Data_Manager can be had, else nullptr.
  static OptionStore* Find();
};
