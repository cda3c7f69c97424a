/*
 * Enters the component types of the boss fights and finish scenes in the engine's registry. The
 * macro is given the class itself, so a new component needs its header included here as well as
 * its own line.
 */
#include "game/bosses/BossesTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/bosses/Boss2ArenaView.h"
#include "game/bosses/Boss2CreeperBite.h"
#include "game/bosses/BossCat.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/bosses/BossFinish_Window.h"
#include "game/bosses/BossKitten.h"
#include "game/bosses/BossMark.h"
#include "game/bosses/Boss_1.h"
#include "game/bosses/Boss_2.h"

void RegisterBossesTypes() {
  GL_REGISTER(Boss2ArenaView);
  GL_REGISTER(Boss2CreeperBite);
  GL_REGISTER(BossCat);
  GL_REGISTER(BossFinish_Manager);
  GL_REGISTER(BossFinish_Window);
  GL_REGISTER(BossKitten);
  GL_REGISTER(BossMark);
  GL_REGISTER(Boss_1);
  GL_REGISTER(Boss_2);
}
