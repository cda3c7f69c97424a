/*
 * Enters the level's component types into the engine's reflection registry, one GL_REGISTER call
 * for each. The work happens when RegisterLevelTypes is called, so that call has to come before
 * anything looks up one of these types through the registry. The list holds level components only:
 * menu components such as Tab_Manager are not in it, nor are plain helpers such as
 * motion::TranslateSelf.
 */
#include "game/level/LevelTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/level/enemies/Enemy.h"
#include "game/level/enemies/EnemyBoss.h"
#include "game/level/enemies/EnemyControl.h"
#include "game/level/enemies/Move.h"
#include "game/level/enemies/Move2D.h"
#include "game/level/enemies/TweenAnimation.h"
#include "game/level/hazards/WindGust.h"
#include "game/level/pickups/Banana.h"
#include "game/level/pickups/BounceBlock.h"
#include "game/level/pickups/ClearTree.h"
#include "game/level/pickups/Coin.h"
#include "game/level/pickups/GoldLeaf.h"
#include "game/level/pickups/TrashCan.h"
#include "game/level/platforms/FallingPlatform.h"
#include "game/level/scenery/AmbientMotes.h"
#include "game/level/scenery/BG_Behind.h"
#include "game/level/scenery/BG_Creator.h"
#include "game/level/scenery/BG_FollowGround.h"
#include "game/level/scenery/BG_FollowX.h"
#include "game/level/scenery/CloudSystem.h"
#include "game/level/scenery/DarkStretch.h"
#include "game/level/scenery/PixelateImageEffect.h"
#include "game/level/scenery/Rain.h"
#include "game/level/scenery/RainLoop.h"
#include "game/level/scenery/SpriteShine.h"
#include "game/level/scenery/StageLight.h"
#include "game/level/triggers/AfterDestroy.h"
#include "game/level/triggers/BeatPlatform.h"
#include "game/level/triggers/CameraController.h"
#include "game/level/triggers/CameraMove.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/level/triggers/Send2Function.h"
#include "game/level/triggers/Send2PlayManager.h"
#include "game/level/triggers/SendOnTrigger.h"
#include "game/level/triggers/Send_ActiveObject.h"
#include "game/level/triggers/Trigger_ActiveChildren.h"
#include "game/level/triggers/Trigger_HideAfterActiveChildren.h"
#include "game/level/triggers/Trigger_HideTargetChildren.h"
#include "game/level/triggers/Trigger_Off.h"
#include "game/level/triggers/Trigger_v2.h"
#include "game/level/triggers/WaitAndSend2Trigger.h"
#include "game/level/triggers/WaitAnim.h"

// The includes above are grouped by folder while this list is sorted by name, and the two match
// one to one. A new component therefore needs both its header and its line here.
void RegisterLevelTypes() {
  GL_REGISTER(AfterDestroy);
  GL_REGISTER(AmbientMotes);
  // Sorting is by character code, where capitals come before small letters, so the BG_ types stand
  // ahead of Banana.
  GL_REGISTER(BG_Behind);
  GL_REGISTER(BG_Creator);
  GL_REGISTER(BG_FollowGround);
  GL_REGISTER(BG_FollowX);
  GL_REGISTER(Banana);
  GL_REGISTER(BeatPlatform);
  GL_REGISTER(BounceBlock);
  GL_REGISTER(CameraController);
  GL_REGISTER(CameraMove);
  GL_REGISTER(CheckPoint);
  GL_REGISTER(ClearTree);
  GL_REGISTER(CloudSystem);
  GL_REGISTER(Coin);
  GL_REGISTER(DarkStretch);
  GL_REGISTER(Enemy);
  // A type with nothing to configure is listed as well: EnemyBoss has an empty reflection block
  // but is still a component of its own.
  GL_REGISTER(EnemyBoss);
  GL_REGISTER(EnemyControl);
  GL_REGISTER(FallingPlatform);
  GL_REGISTER(GoldLeaf);
  GL_REGISTER(Move);
  GL_REGISTER(Move2D);
  GL_REGISTER(PixelateImageEffect);
  GL_REGISTER(Rain);
  GL_REGISTER(RainLoop);
  // By the same order digits come before capitals and capitals before the underscore:
  // Send2Function, SendOnTrigger, Send_ActiveObject.
  GL_REGISTER(Send2Function);
  GL_REGISTER(Send2PlayManager);
  GL_REGISTER(SendOnTrigger);
  GL_REGISTER(Send_ActiveObject);
  GL_REGISTER(SpriteShine);
  GL_REGISTER(StageLight);
  GL_REGISTER(TrashCan);
  GL_REGISTER(Trigger_ActiveChildren);
  GL_REGISTER(Trigger_HideAfterActiveChildren);
  GL_REGISTER(Trigger_HideTargetChildren);
  GL_REGISTER(Trigger_Off);
  GL_REGISTER(Trigger_v2);
  GL_REGISTER(TweenAnimation);
  GL_REGISTER(WaitAndSend2Trigger);
  GL_REGISTER(WaitAnim);
  GL_REGISTER(WindGust);
}
