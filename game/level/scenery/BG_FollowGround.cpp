/*
 * Records the layer's own y at start, then on each late frame measures how far the focus's ground
 * is from the first height it read and eases an offset towards that difference.
 */
#include "game/level/scenery/BG_FollowGround.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/play/CameraFocus.h"

GL_REFLECT(BG_FollowGround) {
  r.Field("_Focus", &BG_FollowGround::_Focus);
  r.Field("Damping", &BG_FollowGround::Damping);
}

void BG_FollowGround::Start() {
  if (!_Focus || !_Focus->GetComponent<CameraFocus>())
    eng::Log::Error("BG_FollowGround \"" + transform().Path() + "\": _Focus must carry a CameraFocus");
  baseY_ = transform().LocalPosition().y;
}

void BG_FollowGround::LateUpdate() {
  const CameraFocus* focus = _Focus ? _Focus->GetComponent<CameraFocus>() : nullptr;
  if (!focus) return;
  // Read on the first late frame with a focus, so the first difference is 0 and the layer does not
  // jump.
  if (!started_) {
    started_ = true;
    ground0_ = focus->GroundY();
  }
  const float target = focus->GroundY() - ground0_;
  const float dt = eng::Time::Delta();
  // Exponential easing, independent of frame rate: with Damping 0.5 and a 0.1 s frame it closes 1
  // - e^-0.2, about 18% of the remaining gap. Zero or less snaps.
  offset_ += Damping > 0 ? (target - offset_) * (1 - std::exp(-dt / Damping)) : target - offset_;
  eng::Vec3 p = transform().LocalPosition();
  p.y = baseY_ + offset_;
  transform().SetLocalPosition(p);
}
