/*
 * Every call asks for the Data_Manager anew and keeps no pointer; while there is none, Has and Is
 * answer false and Set drops the value without a word.
 */
#include "game/persistence/SaveOptions.h"

#include "game/persistence/Data_Manager.h"

bool SaveOptions::Has(const std::string& name) const {
  Data_Manager* data = Data_Manager::In();
  return data && data->Get_CurrentDATAList(name).has_value();
}

bool SaveOptions::Is(const std::string& name, const std::string& value) const {
  Data_Manager* data = Data_Manager::In();
  return data && data->isEqual_CurrentDATA(name, value);
}

void SaveOptions::Set(const std::string& name, const std::string& value) {
  if (Data_Manager* data = Data_Manager::In()) data->Set_currentDATA(name, value);
}

OptionStore* SaveOptions::Find() {
  // Built on the first call and shared by later ones.
  static SaveOptions store;
  return Data_Manager::In() ? &store : nullptr;
}
