// Small scenes for the physics tests: a journal of contact calls, and makers of bodies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Component.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

// Lines such as "Crate.OnCollisionEnter2D(Ground)", naming the other collider's object.
std::vector<std::string>& Journal();
std::vector<std::string> Sorted(std::vector<std::string> lines);
int Count(const std::string& line);

// Writes every contact call it hears to the journal, keeps the last collision, and runs
// an optional reaction (to change the world from inside a contact call).
class ContactProbe : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  void OnTriggerExit2D(eng::Collider2D& other) override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnCollisionExit2D(const eng::Collision2D& c) override;

  eng::Collision2D lastEnter;
  std::function<void(eng::GameObject& other)> onEnter;
};

// Adds a force on its first physics step only.
class OneStepPusher : public eng::Component {
 public:
  void FixedUpdate() override;
  eng::Vec2 force{};
  bool done = false;
};

// Every frame is one 0.02 s physics step, so a test counts steps as frames.
class PhysicsTest : public ::testing::Test {
 protected:
  static eng::Harness::Options OneStepFrames();
  void SetUp() override { Journal().clear(); }

  eng::PhysicsWorld& world() { return eng::PhysicsWorld::Get(); }
  void Steps(int n) { h.StepFrames(n); }

  // A static box without a Rigidbody2D.
  eng::GameObject* StaticBox(const std::string& name, eng::Vec2 at, eng::Vec2 size, bool trigger = false);
  // A dynamic body with a box collider.
  eng::GameObject* Crate(const std::string& name, eng::Vec2 at, eng::Vec2 size = {1, 1}, bool trigger = false);
  static eng::Rigidbody2D& Body(eng::GameObject* obj) { return *obj->GetComponent<eng::Rigidbody2D>(); }
  static ContactProbe& Probe(eng::GameObject* obj) { return *obj->GetComponent<ContactProbe>(); }

  eng::Harness h{OneStepFrames()};
};

}  // namespace physicstest
