/*
 * Checks the way ahead with two ray casts, flips the object if needed, then steps it forward.
 */
#include "game/level/enemies/Move2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Motion.h"

GL_REFLECT(Move2D) {
  r.Field("_Speed", &Move2D::_Speed);
  r.Field("IsCliffTurn", &Move2D::IsCliffTurn);
}

void Move2D::Update() {
  eng::Transform& t = transform();
  const float sx = t.LocalScale().x;
  if (IsCliffTurn) {
    const eng::Vec2 at = t.Position().xy();
    bool ground = false;
    // This ray leans forward and down: with sx = 1 it points along {-1, -2}, so it looks for
    // ground ahead, not underfoot.
    for (const auto& hit : eng::Physics2D::RayCastAll(at, {-sx, -2}, 3))
      if (hit.collider->gameObject().CompareTag(Tags::Ground)) ground = true;
    // Any tagged collider ahead turns it, the girl included; untagged scenery does not.
    bool obstacle = false;
    for (const auto& hit : eng::Physics2D::RayCastAll(at, {-sx, 0}, 1)) {
      const eng::GameObject& obj = hit.collider->gameObject();
      // The walker's own collider is left out, or a tagged walker would keep turning at itself.
      if (!obj.CompareTag(eng::Tag::Untagged) && &obj != &gameObject()) obstacle = true;
    }
    if (obstacle || !ground) t.SetLocalScale({-sx, 1, 1});
  }
  // Read again after the possible flip, so this frame's step already goes the new way.
  const float facing = t.LocalScale().x;
  motion::TranslateSelf(t, {-facing * eng::Time::Delta() * _Speed, 0, 0});
}
