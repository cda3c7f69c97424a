/*
 * Keeps a collider's Box2D fixtures in step with its settings, its transform and the body that
 * carries it. Enabling runs Attach, which picks the nearest Rigidbody2D or makes a static body,
 * then turns the output of BuildShapes into fixtures. Later geometry changes go through Rebuild,
 * while SyncBeforeStep catches moves, scale changes and reparenting. Fixtures are remade between
 * the relay's BeginRebuild and EndRebuild when touching pairs should not hear an exit and a new
 * entry.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ContactRelay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(Collider2D) {
  r.Property("Offset", &Collider2D::SetOffset)
      .Property("IsTrigger", &Collider2D::SetIsTrigger)
      .Property("Friction", &Collider2D::SetFriction)
      .Property("Bounciness", &Collider2D::SetBounciness)
      .Property("PassGroup", &Collider2D::SetPassGroup);
}

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }

namespace {

// The tolerance is 0.00001 for values up to 1 and grows with the larger magnitude beyond that: at
// 1000, a difference of about 0.01 still counts as equal.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }

ShapeFrame FrameOf(Vec2 position, float angleDegrees, Vec2 scale) {
  return {b2Vec2(position.x, position.y), angleDegrees * kDeg2Rad, b2Vec2(scale.x, scale.y)};
}

}  // namespace

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() { Detach(); }

void Collider2D::OnEnable() { Attach(PhysicsWorld::Get()); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  GeometryChanged();
}

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  // Renew, because the relay fixes a pair's kind when it first touches: the pair exits as the old
  // kind and enters as the new one. Keep would return early, since the shapes are unchanged.
  if (attached_) Rebuild(Contacts::Renew);
}

void Collider2D::SetPassGroup(int group) {
  if (passGroup_ == group) return;
  passGroup_ = group;
  // Box2D's negative group index: fixtures of one group never collide, whatever else says.
  b2Filter filter;
  // Clamped so the negated value fits int16: group 3 becomes -3, 40000 becomes -32767, and a
  // negative group becomes 0, which is no group.
  filter.groupIndex = static_cast<int16>(-std::clamp(group, 0, 32767));
  for (b2Fixture* f : fixtures_) f->SetFilterData(filter);
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(std::max(0.0f, friction));
  // Contacts mix the two sides' values when they start; touching ones take the new value now.
  if (b2Body* body = Body())
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(std::max(0.0f, bounciness));
  if (b2Body* body = Body())
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

bool Collider2D::InWorld() const {
  const b2Body* body = Body();
  return attached_ && body && body->IsEnabled() && !fixtures_.empty();
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  if (!InWorld()) return false;
  return std::any_of(fixtures_.begin(), fixtures_.end(), [&](const b2Fixture* f) { return f->TestPoint({p.x, p.y}); });
}

void Collider2D::GeometryChanged() {
  if (attached_) Rebuild(Contacts::Keep);
}

Rigidbody2D* Collider2D::FindOwner() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

b2Body* Collider2D::Body() const {
  if (!attached_) return nullptr;
  return owner_ ? owner_->body_ : staticBody_;
}

void Collider2D::Attach(PhysicsWorld& world) {
  if (attached_ || !IsActiveAndEnabled()) return;
  world_ = &world;
  // The id is given once and survives a reattach, so the relay's pair keys still match and a new
  // touch can cancel an exit held during the rebuild.
  if (id_ == 0) id_ = world.NextColliderId();
  owner_ = FindOwner();
  if (owner_) {
    owner_->EnsureBody(world);
    owner_->colliders_.push_back(this);
  } else {
    staticPosition_ = transform().Position();
    staticAngle_ = transform().Euler().z;
    b2BodyDef def;
    def.type = b2_staticBody;
    bool clamped = false;
    def.position = WorldPoint(staticPosition_.x, staticPosition_.y, &clamped);
    def.angle = WorldAngle(staticAngle_ * kDeg2Rad);
    if (clamped)
      Log::Error(std::string(TypeName()) + " on \"" + transform().Path() +
                 "\": its position is out of the physics' range; it collides where it is held");
    staticBody_ = world.world_->CreateBody(&def);
  }
  // Must be set before SetFixtures, which gets its body from Body() and would receive null
  // otherwise.
  attached_ = true;
  world.colliders_.push_back(this);
  CaptureAncestors();
  placement_ = CurrentPlacement();
  SetFixtures(BuildAt(placement_));
}

void Collider2D::Detach() {
  if (!attached_) return;
  // Fixtures go first, while attached_ and the owner or static body still let Body() find what
  // they hang on.
  DestroyFixtures();
  if (staticBody_) {
    world_->world_->DestroyBody(staticBody_);
    staticBody_ = nullptr;
  }
  if (owner_) {
    std::erase(owner_->colliders_, this);
    owner_->ApplyMass();
    owner_ = nullptr;
  }
  std::erase(world_->colliders_, this);
  attached_ = false;
}

// With Keep, the relay holds the exits raised by Detach instead of queueing them. If the collider
// is no longer active and enabled, Attach returns early and it stays detached.
void Collider2D::Reattach(Contacts contacts) {
  PhysicsWorld& world = *world_;
  if (contacts == Contacts::Keep) world.relay_->BeginRebuild();
  Detach();
  Attach(world);
  if (contacts == Contacts::Keep) world.relay_->EndRebuild();
}

void Collider2D::Rebuild(Contacts contacts) {
  placement_ = CurrentPlacement();
  ShapeList shapes = BuildAt(placement_);
  // Equal shapes need no new fixtures, but Renew goes on regardless because the sensor flag lives
  // in the fixtures and not in the shapes.
  if (contacts == Contacts::Keep && shapes_ && shapes.SameAs(*shapes_)) return;
  if (contacts == Contacts::Keep) world_->relay_->BeginRebuild();
  DestroyFixtures();
  SetFixtures(std::move(shapes));
  if (contacts == Contacts::Keep) world_->relay_->EndRebuild();
}

void Collider2D::Remake() {
  DestroyFixtures();
  SetFixtures(BuildAt(placement_));
}

ShapeList Collider2D::BuildAt(const Placement& p) const {
  ShapeList shapes;
  BuildShapes(FrameOf(p.position, p.angle, p.scale), shapes);
  return shapes;
}

void Collider2D::SetFixtures(ShapeList shapes) {
  b2Body* body = Body();
  if (shapes.TooLarge() && !reportedDegenerate_) {
    reportedDegenerate_ = true;
    Log::Error(std::string(TypeName()) + " on \"" + transform().Path() + "\" reaches beyond " +
               std::to_string(static_cast<long>(kMaxWorldCoordinate)) +
               " units (check its size, scale and position); what does collides with nothing");
  }
  if (shapes.Empty() && !reportedDegenerate_) {
    // A scale passing through zero (a pop-in animation) is no designer error; the
    // configured geometry itself being empty is.
    ShapeList unscaled;
    BuildShapes(ShapeFrame{}, unscaled);
    if (unscaled.Empty()) {
      reportedDegenerate_ = true;
      Log::Error(std::string(TypeName()) + " on \"" + transform().Path() +
                 "\" has no usable shape (check its size, radius or points); it collides with nothing");
    }
  }
  b2FixtureDef def;
  def.friction = std::max(0.0f, friction_);
  def.restitution = std::max(0.0f, bounciness_);
  def.isSensor = isTrigger_;
  def.filter.groupIndex = static_cast<int16>(-std::clamp(passGroup_, 0, 32767));
  // Triggers add no mass, as designers expect; the body's Mass is scaled from the rest.
  def.density = isTrigger_ ? 0.0f : 1.0f;
  // The relay reads this pointer back from a contact's fixtures to find the two colliders.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  shapes.CreateFixtures(*body, def, fixtures_);
  shapes_ = std::make_unique<ShapeList>(std::move(shapes));
  if (owner_) owner_->ApplyMass();
}

void Collider2D::DestroyFixtures() {
  b2Body* body = Body();
  for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
  fixtures_.clear();
}

Collider2D::Placement Collider2D::CurrentPlacement() const {
  Placement p;
  const Vec3 s = transform().LossyScale();
  p.scale = {s.x, s.y};
  // On the body's own object, or with a static body, position and angle stay 0 because the body
  // itself carries them; only scale can differ.
  if (!owner_ || &owner_->gameObject() == &gameObject()) return p;
  // A child collider sits where its object is, seen from the body's object.
  const Rigidbody2D::Pose& body = owner_->pose_;
  const Vec3 at = transform().Position();
  const float turn = -body.euler.z * kDeg2Rad;
  const float dx = at.x - body.position.x, dy = at.y - body.position.y;
  // Turns the world offset back by the body's angle. With the body at (2, 0) turned 90 degrees and
  // the child at (2, 3), dx is 0 and dy is 3, giving (3, 0) in the body's frame.
  p.position = {std::cos(turn) * dx - std::sin(turn) * dy, std::sin(turn) * dx + std::cos(turn) * dy};
  p.angle = transform().Euler().z - body.euler.z;
  return p;
}

void Collider2D::CaptureAncestors() {
  ancestors_.clear();
  for (const Transform* t = transform().Parent(); t; t = t->Parent()) ancestors_.push_back(t);
}

bool Collider2D::AncestorsChanged() const {
  size_t i = 0;
  for (const Transform* t = transform().Parent(); t; t = t->Parent(), ++i)
    if (i >= ancestors_.size() || ancestors_[i] != t) return true;
  // The loop catches a replaced or added ancestor; a chain that only lost its topmost parents
  // shows up in the count alone.
  return i != ancestors_.size();
}

bool Collider2D::SyncBeforeStep() {
  b2Body* body = Body();
  if (!body || !body->IsEnabled()) return true;
  const bool onBodyObject = owner_ && &owner_->gameObject() == &gameObject();
  // A collider on the body's own object has that body as its nearest whatever happens above it, so
  // reparenting cannot change its owner.
  if (!onBodyObject && AncestorsChanged()) return false;
  if (!owner_) {
    const Vec3 at = transform().Position();
    const float angle = transform().Euler().z;
    if (at.x != staticPosition_.x || at.y != staticPosition_.y || angle != staticAngle_) {
      staticBody_->SetTransform(WorldPoint(at.x, at.y), WorldAngle(angle * kDeg2Rad));
      // Box2D's SetTransform does not wake bodies sleeping against the old place, and they would
      // otherwise stay hanging there.
      PhysicsWorld::WakeAround(*staticBody_);
    }
    staticPosition_ = at;
    staticAngle_ = angle;
  }
  const Placement now = CurrentPlacement();
  // Compared with the placement last stored by a rebuild, not with the previous step's, so slow
  // drift adds up until it passes the tolerance and is applied.
  const bool same = Near(now.position.x, placement_.position.x) && Near(now.position.y, placement_.position.y) &&
                    Near(now.angle, placement_.angle) && Near(now.scale.x, placement_.scale.x) &&
                    Near(now.scale.y, placement_.scale.y);
  if (!same) Rebuild(Contacts::Keep);
  return true;
}

}  // namespace eng
