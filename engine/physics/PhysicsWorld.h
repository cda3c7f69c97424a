// The engine's 2D physics: owns the Box2D world and steps it in the fixed step, keeping
// bodies and transforms in agreement and delivering contact calls after each step.
//
// Each step: transforms moved by game code move their bodies, child colliders follow their
// objects and scales, the world steps (0.02 s, 8 velocity and 3 position iterations), bodies
// write their transforms, then the contacts queued during the step are delivered. Game code
// never runs inside Box2D's callbacks, so it may create, destroy, hide and show anything
// from its contact calls.
//
// Gravity is (0, -9.81) unless the scene's "settings" hold "gravity": [x, y].
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

class b2Body;
class b2World;

namespace eng {

class Collider2D;
class ContactRelay;
class Rigidbody2D;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr Vec2 kDefaultGravity{0, -9.81f};
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world, made and hooked into the frame on first use.
  static PhysicsWorld& Get();

  // World units per second squared.
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  // Bodies taking part in the simulation now, static collider bodies included.
  int SimulatedBodyCount() const;

  // One physics step of `dt` seconds (the engine calls it after the step's FixedUpdates).
  void FixedStep(float dt) override;

  // Reads "gravity" from a scene's settings object; a bad value is logged and ignored.
  void ApplySettings(const nlohmann::json& settings);

  // The Box2D world, for engine code that needs more than this bridge offers. Do not
  // create or destroy bodies of our components through it.
  b2World& Native() { return *world_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class Physics2D;

  struct SettingsHook {};

  std::vector<RaycastHit2D> RayCastAll(Vec2 origin, Vec2 direction, float distance, TriggerQuery triggers);
  void SyncBeforeStep();
  // Wakes the bodies near a body that was moved by hand (Box2D leaves sleepers be).
  static void WakeAround(b2Body& body);
  void SyncAfterStep();
  std::uint64_t NextColliderId() { return ++lastColliderId_; }

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRelay> relay_;
  std::vector<Rigidbody2D*> bodies_;     // every Rigidbody2D that has a Box2D body
  std::vector<Collider2D*> colliders_;   // every attached collider
  std::shared_ptr<SettingsHook> hook_;   // alive as long as this world; the scene hook checks it
  std::uint64_t lastColliderId_ = 0;
};

}  // namespace eng
