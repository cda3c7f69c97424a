/*
 * Moves a camera in a fixed order each step: aim at the target, damp, confine, add shake, confine
 * again. The damped position is carried from step to step without the shake, so the noise does not
 * pile up in the following. The confiner supplies an outline and the depth at which the view is
 * measured against it.
 */
#include "engine/render/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
std::vector<FollowCamera*>& Followers() {
  static std::vector<FollowCamera*> list;
  return list;
}
}  // namespace

const std::vector<FollowCamera*>& FollowCamera::EnabledCameras() { return Followers(); }

void FollowCamera::OnEnable() {
  auto& list = Followers();
  // A second entry for the same rig would have it stepped twice a frame, which doubles damping and
  // shake speed.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void FollowCamera::OnDisable() { std::erase(Followers(), this); }

FollowCamera::~FollowCamera() { std::erase(Followers(), this); }

void FollowCamera::Awake() { Engine::Current().System<RenderSystem>(); }

Camera* FollowCamera::Driven() const {
  if (Camera* own = gameObject().GetComponent<Camera>()) return own;
  return Camera::Main();
}

float FollowCamera::FieldOfViewFor(float aspect) const {
  if (MinAspect <= 0 || aspect <= 0 || aspect >= MinAspect) return FieldOfView;
  constexpr float kDeg = 3.14159265358979f / 180.0f;
  // Half the view's width is tan(fov / 2) x aspect, so the tangent is scaled, not the angle. With
  // 60 degrees and a MinAspect of 16:9, a 4:3 screen gets about 75.2 degrees.
  return 2.0f * std::atan(std::tan(FieldOfView * 0.5f * kDeg) * MinAspect / aspect) / kDeg;
}

void FollowCamera::Step(float dt, float aspect) {
  Camera* cam = Driven();
  Transform& rig = transform();
  const Vec3 camPos = cam ? cam->Position() : rig.Position();
  const float fov = FieldOfViewFor(aspect);
  if (cam) cam->FieldOfView = fov;

  // With no target the aim is the rig's own unshaken position, so the gap is zero; camPos would
  // bring in the last shake.
  Vec2 desired = placed_ ? steady_ : camPos.xy();
  if (GameObject* target = Follow.Get())
    desired =
        CameraMath::FramedPosition(target->transform().Position(), camPos.z, ScreenX, ScreenY, fov, aspect);
  if (!placed_) {
    steady_ = desired;
  } else {
    // At a damping of 1 and dt of 1/60, about 7.4% of the gap is closed.
    steady_.x += CameraMath::Damp(desired.x - steady_.x, XDamping, dt);
    steady_.y += CameraMath::Damp(desired.y - steady_.y, YDamping, dt);
  }

  const CameraConfiner* confiner = gameObject().GetComponent<CameraConfiner>();
  std::vector<Vec2> bounds;
  Vec2 half;
  if (confiner && confiner->Enabled()) {
    bounds = confiner->WorldPoints();
    half = CameraMath::HalfExtentsAtDepth(fov, aspect, confiner->PlaneZ() - camPos.z);
    // Stored back, so the position can't run on beyond the edge and then lag when the target turns
    // round.
    steady_ = CameraMath::ConfineView(bounds, half, steady_);
  }

  // Summing the phase lets FrequencyGain change without a jump in the shake.
  noisePhase_ += static_cast<double>(dt) * FrequencyGain;
  Vec2 shown = steady_ + CameraMath::ShakeOffset(noisePhase_, AmplitudeGain);
  // The shake is confined too: a hit near the edge must not show past it.
  if (!bounds.empty()) shown = CameraMath::ConfineView(bounds, half, shown);

  if (cam) cam->transform().SetPosition({shown.x, shown.y, camPos.z});
  if (!cam || &cam->gameObject() != &gameObject()) {
    const Vec3 own = rig.Position();
    rig.SetPosition({shown.x, shown.y, own.z});
  }
  placed_ = true;
}

void CameraConfiner::SetBoundingShape(GameObject* shape, std::vector<Vec2> localPoints) {
  BoundingShape = shape;
  Points = std::move(localPoints);
}

std::vector<Vec2> CameraConfiner::WorldPoints() const {
  GameObject* shape = BoundingShape.Get();
  std::vector<Vec2> out;
  if (!Points.empty()) {
    const Affine m = shape ? shape->transform().LocalToWorld() : Affine{};
    out.reserve(Points.size());
    for (Vec2 p : Points) out.push_back(m.Apply(p).xy());
  } else if (shape) {
    if (const SpriteRenderer* sprite = shape->GetComponent<SpriteRenderer>()) {
      const SpriteRenderer::Bounds b = sprite->GetBounds();
      // A shape without a SpriteRenderer leaves the outline empty, which confines nothing.
      out = {b.Min(), {b.Max().x, b.Min().y}, b.Max(), {b.Min().x, b.Max().y}};
    }
  }
  return out;
}

float CameraConfiner::PlaneZ() const {
  GameObject* shape = BoundingShape.Get();
  return shape ? shape->transform().Position().z : 0.0f;
}

GL_REFLECT(FollowCamera) {
  r.Field("Follow", &FollowCamera::Follow);
  r.Field("ScreenX", &FollowCamera::ScreenX);
  r.Field("ScreenY", &FollowCamera::ScreenY);
  r.Field("FieldOfView", &FollowCamera::FieldOfView);
  r.Field("MinAspect", &FollowCamera::MinAspect);
  r.Field("AmplitudeGain", &FollowCamera::AmplitudeGain);
  r.Field("FrequencyGain", &FollowCamera::FrequencyGain);
  r.Field("XDamping", &FollowCamera::XDamping);
  r.Field("YDamping", &FollowCamera::YDamping);
}

GL_REFLECT(CameraConfiner) {
  r.Field("BoundingShape", &CameraConfiner::BoundingShape);
  r.Field("Points", &CameraConfiner::Points);
}

}  // namespace eng
