#include "game/level/triggers/Send_ActiveObject.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Send_ActiveObject) { r.Field("_ObjectList", &Send_ActiveObject::_ObjectList); }

void Send_ActiveObject::Awake() { triggers::HideMarker(gameObject()); }

void Send_ActiveObject::OnTriggerEnter2D(eng::Collider2D& /*other*/) {
  // Any body sets it off, not only the girl.
  for (const auto& obj : _ObjectList)
    if (obj) obj->SetActive(true);
}
