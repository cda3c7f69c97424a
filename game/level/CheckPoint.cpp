/*
 * Lets only the girl's touch through and hands this checkpoint to the play director.
 */
#include "game/level/CheckPoint.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/play/PlayUI_Manager.h"  // Play_Manager.h uses it inline
#include "game/play/Play_Manager.h"

GL_REFLECT(CheckPoint) { r.Op("Check_Point", &CheckPoint::Check_Point); }

void CheckPoint::Check_Point(eng::GameObject* _obj) {
  if (!_obj || !_obj->CompareTag(eng::Tag::Player)) return;
  eng::Log::Info("Check!");
  // Without a director the touch is logged and nothing else happens.
  if (Play_Manager* pm = Play_Manager::In()) pm->Check_Point(this);
}
