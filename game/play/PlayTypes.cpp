/*
 * Gathers the play components' registrations in one function, one GL_REGISTER line per class, with
 * each class's header included above. The scene fields themselves are described elsewhere, in
 * GL_REFLECT blocks such as those of CameraFocus and JumpKey.
 */
#include "game/play/PlayTypes.h"

#include "engine/reflect/Reflect.h"
#include "game/play/CameraConfinerBG.h"
#include "game/play/CameraFocus.h"
#include "game/play/CameraConfinerLink.h"
#include "game/play/CameraLimit.h"
#include "game/play/HP.h"
#include "game/play/HP_Manager.h"
#include "game/play/JumpHint.h"
#include "game/play/JumpKey.h"
#include "game/play/PlayTest_Manager.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/StartCue.h"
#include "game/play/Play_Manager.h"
#include "game/play/Trigger_Camera.h"

// Nothing registers on its own: these lines take effect when this function is called.
void RegisterPlayTypes() {
  GL_REGISTER(CameraConfinerBG);
  GL_REGISTER(CameraFocus);
  GL_REGISTER(CameraConfinerLink);
  GL_REGISTER(CameraLimit);
  GL_REGISTER(HP);
  GL_REGISTER(HP_Manager);
  GL_REGISTER(JumpHint);
  GL_REGISTER(JumpKey);
  GL_REGISTER(PlayTest_Manager);
  GL_REGISTER(PlayUI_Manager);
  GL_REGISTER(Play_Manager);
  GL_REGISTER(StartCue);
  GL_REGISTER(Trigger_Camera);
}
