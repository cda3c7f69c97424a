// A 2D physics body for its object and the colliders below it that have no nearer body.
// Dynamic bodies are moved by the simulation and write their object's position and z
// rotation after each step; kinematic bodies move by their velocity; static bodies stay.
// Moving the object's transform from game code moves any body (a teleport).
// Units: world units, seconds, degrees; mass in arbitrary units (a force F changes the
// velocity of a body of mass m by F * dt / m over one step of dt seconds).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace eng {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  BodyType GetBodyType() const { return bodyType_; }
  void SetBodyType(BodyType type);

  // Linear velocity (world units/s) and angular velocity (degrees/s, counter-clockwise).
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // An ordinary force on the centre of mass for the next physics step only (forces are
  // cleared after each step). Ignored by kinematic and static bodies and while hidden.
  void AddForce(Vec2 force);
  // An immediate change of momentum (velocity change = impulse / mass).
  void AddImpulse(Vec2 impulse);

  // Multiplies the world's gravity for this body (0: no gravity).
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Total mass; the colliders' shapes give only the centre of mass and inertia.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // Velocity damping per second (Box2D linear and angular damping).
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // A body with frozen rotation never turns.
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);

  // Position of the body's origin as the simulation has it (world units).
  Vec2 Position() const;
  // True while the body takes part in the simulation (its object is active and the
  // component enabled).
  bool Simulated() const;
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene data sets "BodyType" ("Dynamic", "Kinematic", "Static"), "Mass", "GravityScale",
  // "LinearDrag", "AngularDrag" and "FreezeRotation" through the setters above; the defaults
  // are below.

 private:
  BodyType bodyType_ = BodyType::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class ContactRelay;

  struct Pose {
    Vec3 position{};
    Vec3 euler{};
  };

  b2Body& EnsureBody(PhysicsWorld& world);
  void Release();
  void ApplyMass();
  // Takes in the colliders below this object that have no nearer body.
  void AdoptColliders();
  Pose ReadPose() const;
  // Before a step: a transform moved by game code moves the body.
  void SyncBeforeStep();
  // After a step: dynamic and kinematic bodies move their transform.
  void SyncAfterStep();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  Pose pose_;  // the transform as last read or written by the physics
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  bool wasAwake_ = false;
};

}  // namespace eng
