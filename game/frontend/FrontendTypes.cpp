/*
 * Hands the front end's component classes, from the intro to the menu tabs and stage entries, to
 * GL_REGISTER in one call. The list is kept by hand: a new class needs its own line here and a
 * header that declares it.
 */
#include "game/frontend/FrontendTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/frontend/Intro_Manager.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/Opening_Manager.h"
#include "game/frontend/OptionTab_Manager.h"
#include "game/frontend/StageInfo.h"
#include "game/frontend/StageLevel.h"
#include "game/frontend/StageTab_Manager.h"
#include "game/frontend/Tab_Manager.h"

void RegisterFrontendTypes() {
  GL_REGISTER(AchieveTab_Manager);
  GL_REGISTER(Intro_Manager);
  GL_REGISTER(MainShopBG_AchieveObject);
  GL_REGISTER(Main_Manager);
  GL_REGISTER(MenuStage);
  GL_REGISTER(Opening_Manager);
  GL_REGISTER(Opening_Window);
  GL_REGISTER(OptionTab_Manager);
  GL_REGISTER(ShopTab_Manager);
  GL_REGISTER(StageInfo);
  GL_REGISTER(StageLevel);
  GL_REGISTER(StageLevelSet);
  GL_REGISTER(StageStamp);
  GL_REGISTER(StageTab_Manager);
  GL_REGISTER(Tab_Manager);
}
