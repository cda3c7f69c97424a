/*
 * Lists six component classes for the reflection registry in one function; a class added here also
 * needs its header among the includes.
 */
#include "game/player/PlayerTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/player/Effect_Landing.h"
#include "game/player/CompanionTrail.h"
#include "game/player/Follower.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"
#include "game/player/Player_Shout.h"

void RegisterPlayerTypes() {
  GL_REGISTER(Effect_Landing);
  GL_REGISTER(CompanionTrail);
  GL_REGISTER(Follower);
  GL_REGISTER(Player);
  GL_REGISTER(PlayerControl);
  GL_REGISTER(Player_Shout);
}
