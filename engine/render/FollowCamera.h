// A camera rig that keeps a target at a chosen point of the screen, follows it with
// damping, shakes with procedural noise and, with a CameraConfiner on the same object,
// never shows anything outside the confiner's outline.
//
// It drives the Camera on its own object, or the main camera when its object has none
// (then its own object moves along, so that it reads as where the camera is). Its step
// runs once per frame after every LateUpdate, on game time, so a paused game holds the
// camera still. One active FollowCamera per scene.
//
// Scene fields: "Follow" (object path), "ScreenX", "ScreenY", "FieldOfView", "MinAspect",
// "AmplitudeGain", "FrequencyGain", "XDamping", "YDamping".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;

class FollowCamera : public Component {
 public:
  Handle<GameObject> Follow;  // nothing: the camera holds its place (and still shakes)
  // Where the target is held, as fractions of the screen from the left and from the top.
  float ScreenX = 0.5f;
  float ScreenY = 0.5f;
  float FieldOfView = 60;   // vertical, degrees; written to the driven camera each step
  // Narrowest screen shape (width / height) the view keeps its horizontal reach for: on a
  // narrower screen the vertical view widens so as much lies ahead as at this shape (a run
  // on a 4:3 tablet shows the same ground ahead as on a 16:9 phone). 0: the vertical view
  // is FieldOfView at every shape.
  float MinAspect = 0;
  float AmplitudeGain = 0;  // shake strength; 0 is still, 1 moves up to 0.25 world units
  float FrequencyGain = 1;  // shake speed
  float XDamping = 1;       // seconds to close 99% of a gap; 0 follows at once
  float YDamping = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~FollowCamera() override;
  // The follow cameras enabled on shown objects, in the order they were enabled: the render
  // system steps these each frame instead of searching every object of the world.
  static const std::vector<FollowCamera*>& EnabledCameras();

  // Moves the driven camera for a frame of `dt` seconds with a screen of this aspect
  // (width / height). Called by the render system; tests may call it directly.
  void Step(float dt, float aspect);
  // The next step puts the camera on its target at once, without damping.
  void Snap() { placed_ = false; }
  // The vertical view this rig gives a screen of this aspect: FieldOfView, widened below
  // MinAspect.
  float FieldOfViewFor(float aspect) const;
  // The driven camera: the one on this object, else the main camera.
  Camera* Driven() const;
  // Camera position before shake, after damping and confinement.
  Vec2 SteadyPosition() const { return steady_; }

 private:
  bool placed_ = false;
  Vec2 steady_{};
  double noisePhase_ = 0;
};

// The outline a FollowCamera on the same object keeps its view inside: `Points` in the
// local units of `BoundingShape` (or in world units when it is empty). With no points,
// the bounds of the shape's SpriteRenderer serve. Fewer than three points confine nothing.
// Scene fields: "BoundingShape" (object path), "Points" ([[x, y], ...]).
class CameraConfiner : public Component {
 public:
  Handle<GameObject> BoundingShape;
  std::vector<Vec2> Points;

  // The outline becomes these points of `shape` (for example a polygon collider's).
  void SetBoundingShape(GameObject* shape, std::vector<Vec2> localPoints);
  std::vector<Vec2> WorldPoints() const;
  // World z of the outline's plane: the view is measured there.
  float PlaneZ() const;
};

}  // namespace eng
