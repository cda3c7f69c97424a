// The camera's geometry as plain functions: perspective projection along +z, framing of a
// followed target, damping, shake noise and the confiner that keeps the view inside a
// polygon. Nothing here touches SDL or the engine, so all of it can be checked directly.
//
// The camera looks along +z from its position (usually z = -10). A point `depth` units in
// front of it (depth = point z - camera z) is drawn at pixelsPerUnit = screenHeight /
// (2 depth tan(fov / 2)): deeper layers look smaller and slide by less as the camera moves,
// which is the parallax of background layers.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng::CameraMath {

// Nearest depth drawn, world units in front of the camera.
inline constexpr float kNearClip = 0.3f;

// Half width and half height, world units, of the view on a plane `depth` units in front
// of a camera with vertical field of view `fovDegrees` and aspect width / height.
Vec2 HalfExtentsAtDepth(float fovDegrees, float aspect, float depth);

struct ScreenPoint {
  Vec2 pixel;               // screen position, origin top-left, y down
  float pixelsPerUnit = 0;  // screen pixels per world unit at the point's depth
  bool visible = false;     // false behind or too close to the camera
};
ScreenPoint WorldToScreen(Vec3 camera, float fovDegrees, Vec2 screenSize, Vec3 world);
// The world point on the plane z = planeZ seen under `pixel`.
Vec3 ScreenToWorld(Vec3 camera, float fovDegrees, Vec2 screenSize, Vec2 pixel, float planeZ);

// Camera x, y that shows `target` at the framing point: screenX from the left edge and
// screenY from the top edge, as fractions of the screen (0.5, 0.5 is the centre).
Vec2 FramedPosition(Vec3 target, float cameraZ, float screenX, float screenY, float fovDegrees, float aspect);

// The part of `remaining` to cover in `dt` seconds so that 99% is covered after
// `dampTime` seconds; a damp time of 0 covers all of it at once.
float Damp(float remaining, float dampTime, float dt);

// Smooth shake offset, world units, at noise phase `phase` (seconds times frequency gain).
// Its size never exceeds kShakeUnitsPerGain x amplitudeGain on either axis.
inline constexpr float kShakeUnitsPerGain = 0.25f;
Vec2 ShakeOffset(double phase, float amplitudeGain);

// ---- polygons (counter-clockwise after ConvexHull) ----

std::vector<Vec2> ConvexHull(std::vector<Vec2> points);
// The part of `polygon` where dot(normal, p) <= offset.
std::vector<Vec2> ClipByHalfPlane(const std::vector<Vec2>& polygon, Vec2 normal, float offset);
// Closest point to `p` inside a convex polygon (which may have collapsed to a segment or point).
Vec2 ClosestPointInConvex(const std::vector<Vec2>& convex, Vec2 p);

// The camera centre nearest `desired` whose view rectangle (half extents, world units on
// the polygon's plane) lies inside `bounds`. Exact for convex bounds; a concave outline is
// taken by its convex hull. A view larger than the bounds on an axis is centred on it.
// Fewer than three points confine nothing.
Vec2 ConfineView(const std::vector<Vec2>& bounds, Vec2 halfExtents, Vec2 desired);

}  // namespace eng::CameraMath
