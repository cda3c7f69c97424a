// Base of the 2D colliders. A collider moves with the nearest Rigidbody2D on its own object
// or an ancestor; without one it is static and follows its own transform. Its geometry is
// given in its object's local space: position, z rotation and lossy scale place it in the
// world (rotations about x and y are ignored by the physics).
//
// A collider takes part in the world while its object is active and the component enabled.
// Contact calls go to every component of the collider's object and, if different, of its
// body's object, after the physics step (see docs/physics.md).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;
class ShapeList;
struct ShapeFrame;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  // Centre of the geometry in the object's local space (scaled with the object).
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // A trigger reports OnTriggerEnter2D/Exit2D and pushes nothing.
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  // Coulomb friction (0 slides freely) and restitution (0 no bounce, 1 full bounce).
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // Colliders of one nonzero pass group never touch: they pass through each other and
  // report no contact, as the girl and her companion do. 0 (the default) is no group.
  int PassGroup() const { return passGroup_; }
  void SetPassGroup(int group);

  // The body this collider moves with; nullptr for a static collider.
  Rigidbody2D* AttachedRigidbody() const { return owner_; }
  // True while the collider takes part in the simulation.
  bool InWorld() const;
  // True when the world point (world units) lies inside this collider's shapes.
  bool OverlapPoint(Vec2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene data sets "Offset", "IsTrigger", "Friction", "Bounciness" and "PassGroup" through the setters
  // above; the component's "enabled" switches it in and out of the world.

 protected:
  // Appends this collider's shapes, placed by `frame` (collider-local to body-local).
  // Degenerate geometry appends nothing.
  virtual void BuildShapes(const ShapeFrame& frame, ShapeList& out) const = 0;
  // Derived classes call this after changing their geometry at run time.
  void GeometryChanged();

 private:
  Vec2 offset_{};
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  int passGroup_ = 0;

  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class ContactRelay;

  // Where the collider sits relative to its body: compared every step to notice moves of
  // child colliders and changes of scale.
  struct Placement {
    Vec2 position{};
    float angle = 0;  // degrees
    Vec2 scale{1, 1};
  };
  // Whether touching pairs survive a remake of the fixtures unheard (Keep) or exit and
  // enter again (Renew, for a change between trigger and solid).
  enum class Contacts { Keep, Renew };

  Rigidbody2D* FindOwner() const;
  b2Body* Body() const;
  void Attach(PhysicsWorld& world);
  void Detach();
  void Reattach(Contacts contacts);
  // Remakes the fixtures if the shapes changed (always with Renew).
  void Rebuild(Contacts contacts);
  // Remakes the fixtures as they are, within the caller's rebuild.
  void Remake();
  ShapeList BuildAt(const Placement& placement) const;
  void SetFixtures(ShapeList shapes);
  void DestroyFixtures();
  Placement CurrentPlacement() const;
  void CaptureAncestors();
  bool AncestorsChanged() const;
  // Before a step: follow moves relative to the body. False when the collider must be
  // attached again because it was moved under another body.
  bool SyncBeforeStep();

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* owner_ = nullptr;
  b2Body* staticBody_ = nullptr;  // own body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  std::unique_ptr<ShapeList> shapes_;  // what the fixtures were made from
  std::vector<const void*> ancestors_;
  Placement placement_;
  Vec3 staticPosition_{};
  float staticAngle_ = 0;
  std::uint64_t id_ = 0;
  bool attached_ = false;
  bool reportedDegenerate_ = false;
};

}  // namespace eng
