/*
 * Narrows trigger contacts down to coin pickups: the tag is checked first, then whether the
 * collider reaches her body box, and last the Coin on its parent is told to remove itself. The
 * reach test treats the other collider as a circle and ignores rotation.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/Coin.h"

namespace {

eng::Vec2 CentreOf(const eng::Collider2D& c) {
  const eng::Vec3 p = c.transform().Position();
  const eng::Vec3 s = c.transform().LossyScale();
  return {p.x + c.Offset().x * s.x, p.y + c.Offset().y * s.y};
}

}  // namespace

bool Player::BodyReaches(const eng::Collider2D& other) const {
  // Contacts of her child areas (the shout) reach this object too: only her own solid box
  // takes pickups. Without a box on her, any contact counts.
  const auto* body = gameObject().GetComponent<eng::BoxCollider2D>();
  // A box that is there but disabled takes nothing.
  if (!body || !body->Enabled()) return body == nullptr;
  const eng::Vec3 s = body->transform().LossyScale();
  const eng::Vec2 centre = CentreOf(*body);
  const float hx = std::fabs(body->Size().x * s.x) * 0.5f;
  const float hy = std::fabs(body->Size().y * s.y) * 0.5f;
  const eng::Vec2 p = CentreOf(other);
  float reach = 0.05f;  // Box2D's skin: contacts begin a hair before the shapes meet
  if (const auto* circle = dynamic_cast<const eng::CircleCollider2D*>(&other)) {
    const eng::Vec3 os = other.transform().LossyScale();
    reach += circle->Radius() * std::max(std::fabs(os.x), std::fabs(os.y));
  } else if (const auto* box = dynamic_cast<const eng::BoxCollider2D*>(&other)) {
    const eng::Vec3 os = other.transform().LossyScale();
    // A box counts as a circle of half its shorter side, so its corners may not reach; other
    // shapes keep just the 0.05.
    reach += 0.5f * std::min(std::fabs(box->Size().x * os.x), std::fabs(box->Size().y * os.y));
  }
  // Gap from her box's edge to the other centre, 0 within its span. With hx 0.5, a circle of
  // radius 0.4 level with her and 1.2 aside gives dx 0.7 against a reach of 0.45: no pickup.
  const float dx = std::max(0.0f, std::fabs(p.x - centre.x) - hx);
  const float dy = std::max(0.0f, std::fabs(p.y - centre.y) - hy);
  return dx * dx + dy * dy <= reach * reach;
}

void Player::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::Item)) return;
  if (!BodyReaches(other)) return;
  eng::Transform* parent = other.gameObject().transform().Parent();
  if (!parent) return;
  if (Coin* coin = parent->gameObject().GetComponent<Coin>()) coin->Remove();
}

GL_REFLECT(Player) { r.Field("_Ctrl", &Player::_Ctrl); }
