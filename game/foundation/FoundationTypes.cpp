/*
 * Enters the foundation's component types in the engine's registry. The function stands outside
 * namespace Brindle, so the types from there are written qualified; Message is registered beside
 * the manager whose popups carry it.
 */
#include "game/foundation/FoundationTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/foundation/GameVersionText.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/HideRenderer.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/Sound_Manager.h"

void RegisterFoundationTypes() {
  GL_REGISTER(GameVersionText);
  GL_REGISTER(Game_Manager);
  GL_REGISTER(HideRenderer);
  GL_REGISTER(Brindle::Loading_Manager);
  GL_REGISTER(Brindle::Message);
  GL_REGISTER(Brindle::Message_Manager);
  GL_REGISTER(Remember);
  GL_REGISTER(Sound_Manager);
}
