// What a solid contact tells each of its two sides (OnCollisionEnter2D / OnCollisionExit2D).
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  // The collider on the other side; valid for the duration of the call.
  Collider2D* collider = nullptr;
  // The other collider's body; nullptr when that collider is static (no Rigidbody2D).
  Rigidbody2D* rigidbody = nullptr;
  // The collider on this side that took part.
  Collider2D* ownCollider = nullptr;
  // Unit normal pointing from the other collider towards this one; (0, 0) on exit.
  Vec2 normal{};
  // A world point of the contact (the middle of two points); (0, 0) on exit.
  Vec2 point{};
  // The other side's velocity minus this side's at the contact point (world units/s),
  // taken when the contact began or ended, before the solver pushed the bodies apart.
  Vec2 relativeVelocity{};

  // The other collider's object.
  GameObject& gameObject() const;
};

}  // namespace eng
