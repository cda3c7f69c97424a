/*
 * Dumps the data store to the log at start-up; asking for the store may create it, which loads the
 * save file first.
 */
#include "game/persistence/DataViewer.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/persistence/Data_Manager.h"

GL_REFLECT(DataViewer) {}

void DataViewer::Start() {
  Data_Manager* data = Data_Manager::In();
  if (!data) return;
  for (const auto& [key, list] : data->Current_Savedata) {
    std::string values;
    for (const std::string& v : list) values += v + ",";
    eng::Log::Info(key + ": " + values);
  }
}
