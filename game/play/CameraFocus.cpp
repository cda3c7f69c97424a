#include "game/play/CameraFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/play/PlayUI_Manager.h"  // Play_Manager.h uses it inline
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(CameraFocus) {
  r.Field("_Target", &CameraFocus::_Target);
  r.Field("Rise", &CameraFocus::Rise);
  r.Field("Stand", &CameraFocus::Stand);
}

void CameraFocus::Start() { Place(true); }

void CameraFocus::LateUpdate() { Place(false); }

void CameraFocus::Place(bool snap) {
  eng::GameObject* target = _Target.Get();
  if (!target) return;
  const eng::Vec3 at = target->transform().Position();
  const auto* ctrl = target->GetComponent<PlayerControl>();
  const auto* body = target->GetComponent<eng::Rigidbody2D>();
  // Standing (her jumps are counted back to 0 on landing, and she is still vertically): this
  // is her ground now. A put-back at a checkpoint counts too, so the view is there at once.
  // Knocked down (a fall on the last heart leaves her held still in the pit) she stands on
  // nothing: the view stays on the ground she fell from.
  const Play_Manager* director = Play_Manager::In();
  const bool down = director && director->STATE == "End";
  const bool standing = !down && ctrl && ctrl->grounded == 0 && body && std::fabs(body->Velocity().y) < 0.5f;
  if (snap || !known_ || standing) {
    groundY_ = at.y - Stand;
    known_ = true;
  }
  const float y = std::max(groundY_ + Stand, at.y - Rise);
  transform().SetPosition({at.x, y, at.z});
}
