// Queries on the running engine's physics world. There are no layers: every collider along
// a ray is reported and callers decide by tag.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;    // valid until the world next changes
  Rigidbody2D* rigidbody = nullptr;  // the collider's body; nullptr for static colliders
  Vec2 point{};                      // world point where the ray enters the collider
  Vec2 normal{};                     // unit surface normal there, facing the ray
  float distance = 0;                // world units from the origin
  float fraction = 0;                // distance / the cast's length
};

// Whether ray casts report trigger colliders.
enum class TriggerQuery { Include, Ignore };

class Physics2D {
 public:
  // Every collider the ray meets within `distance` world units, nearest first, one hit per
  // collider. `direction` need not be unit length; a zero direction or a distance that is
  // not positive finds nothing. A ray that starts inside a solid shape does not report it.
  static std::vector<RaycastHit2D> RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                              TriggerQuery triggers = TriggerQuery::Include);
  // The nearest of those, if any.
  static std::optional<RaycastHit2D> RayCast(Vec2 origin, Vec2 direction, float distance,
                                             TriggerQuery triggers = TriggerQuery::Include);
};

}  // namespace eng
