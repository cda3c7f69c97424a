// The camera the world is drawn from: a perspective view along +z from its object's
// position (place it at z = -10 for a level at z = 0). The object's rotation is ignored.
// Scene fields: "FieldOfView" (vertical, degrees), "Background" (clear colour).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraMath.h"

namespace eng {

class Camera : public Component {
 public:
  float FieldOfView = 60;                    // vertical view angle, degrees
  Color Background{0.19f, 0.30f, 0.47f, 1};  // what shows where nothing is drawn

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  // The camera the world is drawn with: the first active, enabled Camera in the world's
  // order, or nullptr.
  static Camera* Main();

  Vec3 Position() const;
  // View size on the plane at world z = `worldZ`, half width and half height, world units.
  Vec2 HalfExtentsAt(float worldZ, float aspect) const;
  CameraMath::ScreenPoint WorldToScreen(Vec3 world, Vec2 screenSize) const;
  Vec3 ScreenToWorld(Vec2 pixel, Vec2 screenSize, float planeZ) const;
};

}  // namespace eng
