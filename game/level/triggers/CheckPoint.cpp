/*
 * Check_Point is exposed as a named operation for level wiring; it filters by the player tag, then
 * passes this component to the play manager if there is one.
 */
#include "game/level/triggers/CheckPoint.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(CheckPoint) { r.Op("Check_Point", &CheckPoint::Check_Point); }

void CheckPoint::Check_Point(eng::GameObject* _obj) {
  if (!_obj || !_obj->CompareTag(Tags::Player)) return;
  eng::Log::Info("Check!");
  if (Play_Manager* pm = Play_Manager::In()) pm->Check_Point(this);
}
