#include "game/persistence/PersistenceTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/persistence/DataViewer.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"
#include "game/persistence/SaveOptions.h"

void RegisterPersistenceTypes() {
  GL_REGISTER(DataViewer);
  GL_REGISTER(Data_Manager);
  GL_REGISTER(File_Manager);
  // The foundation reads the player's options through this store.
  OptionStore::Provide(&SaveOptions::Find);
}
