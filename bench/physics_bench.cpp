// Our physics bridge against Box2D alone, on the same world: 300 boxes and circles falling
// onto a static ground (ten of them resting there from the start), 250 steps of 0.02 s
// from a fresh world per iteration. The bridge's time includes the transform sync before
// and after each step and the delivery of every contact to a listening component.
// Compare the two times: bridge / raw is the cost of the bridge.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"

namespace {

constexpr int kBodies = 300;
constexpr int kResting = 10;
constexpr int kSteps = 250;
constexpr float kDt = 0.02f;

struct Spawn {
  bool box;
  float x, y;
};

// The same layout for both worlds: a few resting on the ground, the rest in a loose grid.
std::vector<Spawn> Layout() {
  std::vector<Spawn> out;
  for (int i = 0; i < kBodies; ++i) {
    const bool box = i % 2 == 0;
    if (i < kResting) {
      out.push_back({box, -20.0f + 4.0f * static_cast<float>(i), 0.9f});
    } else {
      const int k = i - kResting;
      out.push_back({box, -22.0f + 1.5f * static_cast<float>(k % 30) + 0.1f * static_cast<float>(k / 30 % 3),
                     3.0f + 1.2f * static_cast<float>(k / 30)});
    }
  }
  return out;
}

// Listens like game code does, so that contact delivery is part of the measurement.
class Landing : public eng::Component {
 public:
  void OnCollisionEnter2D(const eng::Collision2D& c) override { hits += c.normal.y > 0 ? 1 : 0; }
  int hits = 0;
};

// The same world as scene data, which is how levels make theirs.
nlohmann::json PileScene(const std::vector<Spawn>& layout) {
  using json = nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "Ground"}, {"components", {{{"type", "BoxCollider2D"}, {"Size", {60, 1}}}}}});
  for (const Spawn& s : layout) {
    const json shape = s.box ? json{{"type", "BoxCollider2D"}, {"Size", {0.8, 0.8}}}
                             : json{{"type", "CircleCollider2D"}, {"Radius", 0.4}};
    objects.push_back({{"name", "Body"},
                       {"position", {s.x, s.y, 0}},
                       {"components", {{{"type", "Rigidbody2D"}}, shape, {{"type", "Landing"}}}}});
  }
  return {{"objects", objects}};
}

void BridgeWorld(benchmark::State& state) {
  const nlohmann::json scene = PileScene(Layout());
  double meanHeight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto harness = std::make_unique<eng::Harness>();
    harness->engine().Scenes().LoadFromJson("Pile", scene);
    eng::PhysicsWorld& world = eng::PhysicsWorld::Get();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world.FixedStep(kDt);
    state.PauseTiming();
    meanHeight = 0;
    for (eng::Rigidbody2D* b : eng::FindObjectsOfType<eng::Rigidbody2D>()) meanHeight += b->Position().y / kBodies;
    harness.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
  // The same settled pile in both worlds shows that both ran the same simulation.
  state.counters["mean_y"] = meanHeight;
}

// Box2D with the settings the bridge gives its bodies: density 1 scaled to mass 1,
// friction 0.4, no restitution.
void SetMass(b2Body& body, float mass) {
  body.ResetMassData();
  b2MassData data;
  body.GetMassData(&data);
  data.I *= mass / data.mass;
  data.mass = mass;
  body.SetMassData(&data);
}

void RawBox2D(benchmark::State& state) {
  const std::vector<Spawn> layout = Layout();
  double meanHeight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(30, 0.5f);
    b2FixtureDef groundFix;
    groundFix.shape = &groundShape;
    groundFix.friction = 0.4f;
    ground->CreateFixture(&groundFix);
    for (const Spawn& s : layout) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(s.x, s.y);
      def.angularDamping = 0.05f;
      b2Body* body = world->CreateBody(&def);
      b2PolygonShape box;
      b2CircleShape circle;
      b2FixtureDef fix;
      if (s.box) {
        box.SetAsBox(0.4f, 0.4f);
        fix.shape = &box;
      } else {
        circle.m_radius = 0.4f;
        fix.shape = &circle;
      }
      fix.density = 1;
      fix.friction = 0.4f;
      body->CreateFixture(&fix);
      SetMass(*body, 1);
    }
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->Step(kDt, 8, 3);
    state.PauseTiming();
    meanHeight = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) meanHeight += b->GetPosition().y / kBodies;
    world.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(kSteps), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["mean_y"] = meanHeight;
}

}  // namespace

GL_REFLECT_SELF(Landing) {}

BENCHMARK(RawBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BridgeWorld)->Unit(benchmark::kMillisecond)->MinTime(2.0);
