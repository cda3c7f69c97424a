// What the level tools share: the game's start-up (types and tag names, as the game does it)
// and the bots' two looks at the world.
#pragma once

#include "engine/app/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tag.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/GameTypes.h"
#include "game/foundation/Tags.h"

namespace levelbot {

// Registers every engine and game type and the game's tag names.
inline void BootGame() {
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  eng::SetTagNames(Tags::GameTagNames());
}

// Whether ground lies within `depth` world units straight below `from`.
inline bool GroundBelow(eng::Vec2 from, float depth) {
  for (const auto& hit : eng::Physics2D::RayCastAll(from, {0, -1}, depth, eng::TriggerQuery::Ignore))
    if (hit.collider->gameObject().CompareTag(Tags::Ground)) return true;
  return false;
}

// Whether the hit collider's object, or one above it, carries `tag`.
inline bool Tagged(const eng::RaycastHit2D& hit, eng::Tag tag) {
  const eng::GameObject* o = &hit.collider->gameObject();
  for (; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    if (o->CompareTag(tag)) return true;
  return false;
}

}  // namespace levelbot
