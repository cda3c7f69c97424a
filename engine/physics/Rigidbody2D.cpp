/*
 * Ties an object's transform to a Box2D body and keeps the settings for times when there is no
 * body. EnsureBody builds the body from the stored fields, and Release saves the velocities before
 * destroying it, so a later body resumes with them. Around a step, SyncBeforeStep pushes a changed
 * transform into the body and SyncAfterStep writes the result back; the shared pose_ lets the
 * first tell game code's moves from the second's own writes. Changes that would interrupt touching
 * pairs run between the relay's BeginRebuild and EndRebuild.
 */
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRelay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(Rigidbody2D) {
  r.EnumProperty("BodyType", &Rigidbody2D::SetBodyType,
                 {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}})
      .Property("Mass", &Rigidbody2D::SetMass)
      .Property("GravityScale", &Rigidbody2D::SetGravityScale)
      .Property("LinearDrag", &Rigidbody2D::SetLinearDrag)
      .Property("AngularDrag", &Rigidbody2D::SetAngularDrag)
      .Property("FreezeRotation", &Rigidbody2D::SetFreezeRotation);
}

namespace {

// Box2D treats a mass of zero as "no mass given"; keep bodies at least this heavy.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Rigidbody2D::~Rigidbody2D() { Release(); }

void Rigidbody2D::OnEnable() {
  b2Body& body = EnsureBody(PhysicsWorld::Get());
  if (!body.IsEnabled()) {
    // Back from hiding: start where the object is now.
    pose_ = ReadPose();
    body.SetTransform(WorldPoint(pose_.position.x, pose_.position.y), WorldAngle(pose_.euler.z * kDeg2Rad));
    body.SetEnabled(true);
    body.SetAwake(true);
  }
  wasAwake_ = true;
  AdoptColliders();
}

void Rigidbody2D::OnDisable() {
  // The body is kept with its fixtures and settings, so OnEnable can switch it on again instead of
  // building a new one.
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  if (!body_) return;
  // The component alone may go while its colliders stay: they become static or join a
  // body further up, and touching pairs carry on without an exit.
  std::vector<Collider2D*> riders = colliders_;
  // The riders list is a copy, so the same colliders can be attached again once this body is gone.
  PhysicsWorld& world = *world_;
  world.relay_->BeginRebuild();
  for (Collider2D* c : riders) c->Detach();
  Release();
  for (Collider2D* c : riders) c->Attach(world);
  world.relay_->EndRebuild();
}

void Rigidbody2D::Release() {
  if (!body_) return;
  for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->Detach();
  // The getters read the live body, so this must come before DestroyBody. The colliders are
  // detached earlier still, because DestroyBody also frees the fixtures on the body.
  velocity_ = Velocity();
  angularVelocity_ = AngularVelocity();
  world_->world_->DestroyBody(body_);
  body_ = nullptr;
  std::erase(world_->bodies_, this);
}

b2Body& Rigidbody2D::EnsureBody(PhysicsWorld& world) {
  if (body_) return *body_;
  world_ = &world;
  // Written as a negated comparison so that NaN is caught too.
  if (!(mass_ > 0) || !std::isfinite(mass_)) {
    Log::Error("Rigidbody2D on \"" + transform().Path() + "\": Mass must be above 0, got " + std::to_string(mass_) +
               "; using " + std::to_string(kMinMass));
    mass_ = kMinMass;
  }
  // Recording the pose now keeps the first SyncBeforeStep from taking the starting position for a
  // teleport.
  pose_ = ReadPose();
  b2BodyDef def;
  def.type = ToBox2D(bodyType_);
  bool clamped = false;
  def.position = WorldPoint(pose_.position.x, pose_.position.y, &clamped);
  def.angle = WorldAngle(pose_.euler.z * kDeg2Rad);
  if (clamped)
    Log::Error("Rigidbody2D on \"" + transform().Path() + "\": its position is out of the physics' range; held at its edge");
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.linearDamping = std::max(0.0f, linearDrag_);
  def.angularDamping = std::max(0.0f, angularDrag_);
  def.fixedRotation = freezeRotation_;
  def.gravityScale = gravityScale_;
  // The body may be made while its object is hidden; it then starts disabled, and OnEnable places
  // it afresh.
  def.enabled = IsActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.world_->CreateBody(&def);
  world.bodies_.push_back(this);
  wasAwake_ = true;
  ApplyMass();
  return *body_;
}

// Must run again after whatever makes Box2D recompute the mass, such as a change of type or of
// fixed rotation.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Shapes at density 1 give the centre and the inertia; both scale to the chosen mass.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  const float mass = std::max(mass_, kMinMass);
  // Inertia grows in proportion to mass: shapes that give mass 4 and inertia 2 become mass 10 and
  // inertia 5. Without shape mass there is nothing to scale, and the inertia is 0.
  data.I = data.mass > 0 ? data.I * (mass / data.mass) : 0.0f;
  data.mass = mass;
  body_->SetMassData(&data);
}

void Rigidbody2D::AdoptColliders() {
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
    // Skipping colliders that already belong here makes repeated calls cheap; FindOwner then
    // leaves out those that answer to another body.
    if (!c->attached_ || c->owner_ == this) continue;
    if (c->FindOwner() == this) c->Reattach(Collider2D::Contacts::Keep);
  }
}

Rigidbody2D::Pose Rigidbody2D::ReadPose() const { return {transform().Position(), transform().Euler()}; }

// Needs a body: the world's bodies_ list gains this object in EnsureBody and loses it in Release.
void Rigidbody2D::SyncBeforeStep() {
  if (!body_->IsEnabled()) return;
  wasAwake_ = body_->IsAwake();
  const Pose now = ReadPose();
  // Exact comparison works because pose_ holds the very values last read or written. A change of
  // depth or of x or y tilt moves no body, but is still stored below so that SyncAfterStep does
  // not undo it.
  if (now.position.x != pose_.position.x || now.position.y != pose_.position.y || now.euler.z != pose_.euler.z) {
    body_->SetTransform(WorldPoint(now.position.x, now.position.y), WorldAngle(now.euler.z * kDeg2Rad));
    // Static bodies do not wake by themselves, so the neighbours are woken instead. For the
    // others, wasAwake_ makes SyncAfterStep write the pose even if the body falls asleep again
    // within the step.
    if (bodyType_ == BodyType::Static) {
      PhysicsWorld::WakeAround(*body_);
    } else {
      body_->SetAwake(true);
      wasAwake_ = true;
    }
  }
  pose_ = now;
}

void Rigidbody2D::SyncAfterStep() {
  if (bodyType_ == BodyType::Static || !body_->IsEnabled()) return;
  // A body that fell asleep in this step still moved in it.
  if (!wasAwake_ && !body_->IsAwake()) return;
  const b2Vec2 p = body_->GetPosition();
  const float degrees = body_->GetAngle() * kRad2Deg;
  Transform& t = transform();
  // The simulation knows x, y and the z rotation; the other three values come back unchanged from
  // pose_.
  t.SetPosition({p.x, p.y, pose_.position.z});
  t.SetEuler({pose_.euler.x, pose_.euler.y, degrees});
  if (t.Parent()) {
    // Remember what the transform reads back, so rounding is not taken for a teleport.
    pose_ = ReadPose();
  } else {
    pose_.position = {p.x, p.y, pose_.position.z};
    pose_.euler.z = degrees;
  }
}

void Rigidbody2D::SetBodyType(BodyType type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  // ApplyMass comes last because SetType and the new fixtures recompute the mass from the shapes.
  world_->relay_->BeginRebuild();
  body_->SetType(ToBox2D(type));
  // Box2D finds the new contacts only at the end of the next step, too late to match the
  // pairs it just ended; fresh fixtures make it look for them at the start of the step.
  for (Collider2D* c : colliders_) c->Remake();
  world_->relay_->EndRebuild();
  ApplyMass();
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Finite(v)) {
    Log::Error("Rigidbody2D on \"" + transform().Path() + "\": velocity is not a number; ignored");
    return;
  }
  // Stored even without a body, so that EnsureBody can start the body with it.
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (!Finite(force)) {
    Log::Error("Rigidbody2D on \"" + transform().Path() + "\": force is not a number; ignored");
    return;
  }
  // The last argument wakes a sleeping body, which would otherwise ignore the force.
  if (body_ && body_->IsEnabled()) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!Finite(impulse)) return;
  if (body_ && body_->IsEnabled()) body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return;
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A resting body is asleep; it must feel the new pull.
  if (body_->IsEnabled()) body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float mass) {
  // Zero and negative masses become kMinMass; NaN and infinity leave the old mass in place.
  mass_ = std::isfinite(mass) ? std::max(mass, kMinMass) : mass_;
  ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
  // NaN also becomes 0, since std::max returns its first argument when the comparison is false.
  linearDrag_ = std::max(0.0f, drag);
  if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (!body_) return;
  body_->SetFixedRotation(on);  // resets the mass data
  ApplyMass();
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return transform().Position().xy();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

bool Rigidbody2D::Simulated() const { return body_ && body_->IsEnabled(); }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

}  // namespace eng
