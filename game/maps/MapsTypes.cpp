#include "game/maps/MapsTypes.h"

#include "engine/core/SceneManager.h"
#include "game/maps/TiledMap.h"

void RegisterMapsTypes() {
  // A level scene names its Tiled map; its objects join the scene as it loads.
  eng::SceneManager::AddExpander(&tiled::ExpandScene);
}
