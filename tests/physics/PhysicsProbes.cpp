/*
 * Records contact calls as text lines in one process-wide list and builds the boxes whose probes
 * write to it. Both makers attach a probe, so a test can place bodies, step the world and compare
 * lines. The list outlives each test, so the fixture must empty it in SetUp.
 */
#include "tests/physics/PhysicsProbes.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace physicstest {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Sorts its own copy, so the journal itself keeps call order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

int Count(const std::string& line) { return static_cast<int>(std::count(Journal().begin(), Journal().end(), line)); }

namespace {
void Note(const eng::Component& self, const char* call, const eng::Collider2D& other) {
  Journal().push_back(self.gameObject().Name() + "." + call + "(" + other.gameObject().Name() + ")");
}
}  // namespace

void ContactProbe::OnTriggerEnter2D(eng::Collider2D& other) {
  // Noted first, since the reaction may destroy or switch off either object.
  Note(*this, "OnTriggerEnter2D", other);
  if (onEnter) onEnter(other.gameObject());
}
void ContactProbe::OnTriggerExit2D(eng::Collider2D& other) { Note(*this, "OnTriggerExit2D", other); }
void ContactProbe::OnCollisionEnter2D(const eng::Collision2D& c) {
  Note(*this, "OnCollisionEnter2D", *c.collider);
  // Stored before the reaction runs, so the reaction can already read it.
  lastEnter = c;
  if (onEnter) onEnter(c.gameObject());
}
void ContactProbe::OnCollisionExit2D(const eng::Collision2D& c) { Note(*this, "OnCollisionExit2D", *c.collider); }

void OneStepPusher::FixedUpdate() {
  if (done) return;
  done = true;
  gameObject().GetComponent<eng::Rigidbody2D>()->AddForce(force);
}

eng::Harness::Options PhysicsTest::OneStepFrames() {
  eng::Harness::Options o;
  // At this rate Steps(60) covers 1.2 s.
  o.frameTime = 0.02f;
  return o;
}

eng::GameObject* PhysicsTest::StaticBox(const std::string& name, eng::Vec2 at, eng::Vec2 size, bool trigger) {
  eng::GameObject* g = eng::CreateObject(name);
  g->transform().SetPosition(at);
  auto* box = g->AddComponent<eng::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  g->AddComponent<ContactProbe>();
  return g;
}

// A default crate resting on a box whose top is at 0.5 has its centre at y = 1.
eng::GameObject* PhysicsTest::Crate(const std::string& name, eng::Vec2 at, eng::Vec2 size, bool trigger) {
  eng::GameObject* g = eng::CreateObject(name);
  g->transform().SetPosition(at);
  g->AddComponent<eng::Rigidbody2D>();
  auto* box = g->AddComponent<eng::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  g->AddComponent<ContactProbe>();
  return g;
}

}  // namespace physicstest

GL_REFLECT_SELF(physicstest::ContactProbe) {}
GL_REFLECT_SELF(physicstest::OneStepPusher) {}
