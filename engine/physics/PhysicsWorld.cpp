/*
 * Owns the Box2D world and the contact relay, and drives both through a fixed step: transforms in,
 * simulation, held exits, results out, then contact calls. Bodies and colliders register
 * themselves in bodies_ and colliders_, which the step walks and the destructor uses to cut their
 * pointers. Gravity comes from the scene settings through a chained callback. Ray casts collect
 * every fixture hit and reduce them to one per collider, and Physics2D forwards to them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRelay.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
using json = nlohmann::json;

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      relay_(std::make_unique<ContactRelay>()),
      hook_(std::make_shared<SettingsHook>()) {
  world_->SetContactListener(relay_.get());
  // Without a running engine the world keeps the default gravity and hooks nothing.
  if (!Engine::HasCurrent()) return;
  SceneManager& scenes = Engine::Current().Scenes();
  // Made by the first physics component, usually while its scene wakes: the settings of
  // that scene have already gone by.
  ApplySettings(scenes.ActiveSettings());
  // Other modules hook the same call; keep theirs, and go quiet once this world is gone.
  std::weak_ptr<SettingsHook> alive = hook_;
  // The callback can outlive this object, so the raw pointer is used only after the weak token
  // shows that hook_ still exists.
  PhysicsWorld* self = this;
  scenes.onSceneSettings = [previous = std::move(scenes.onSceneSettings), alive, self](const json& settings) {
    if (previous) previous(settings);
    if (!alive.expired()) self->ApplySettings(settings);
  };
}

PhysicsWorld::~PhysicsWorld() {
  // Dropping the only lasting reference to the token turns the settings callback into a plain
  // pass-through to the previous one.
  hook_.reset();
  // Components that outlive the world must not touch what it owned.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->staticBody_ = nullptr;
    c->owner_ = nullptr;
    c->world_ = nullptr;
    // A later Detach from the component's own destructor now returns at once instead of reaching
    // into the destroyed world.
    c->attached_ = false;
  }
  world_->SetContactListener(nullptr);
  world_.reset();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().System<PhysicsWorld>(); }

Vec2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
  world_->SetGravity({gravity.x, gravity.y});
  // Sleeping bodies are not integrated, so without this they would hang in place under the new
  // gravity.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->IsEnabled()) b->SetAwake(true);
}

void PhysicsWorld::ApplySettings(const json& settings) {
  // Starting from the default means that a scene without a gravity entry does not inherit the last
  // scene's value.
  Vec2 gravity = kDefaultGravity;
  if (settings.is_object() && settings.contains("gravity")) {
    const json& g = settings["gravity"];
    // Shape and type are tested before the conversions. The finite test runs on the float, so
    // 1e39, a valid JSON number, is refused.
    const bool ok = g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number() &&
                    std::isfinite(g[0].get<float>()) && std::isfinite(g[1].get<float>());
    if (ok) {
      gravity = {g[0].get<float>(), g[1].get<float>()};
    } else {
      Log::Error("Scene settings: \"gravity\" must be [x, y], got " + g.dump() + "; using [0, -9.81]");
    }
  }
  SetGravity(gravity);
}

int PhysicsWorld::SimulatedBodyCount() const {
  // Static bodies made for colliders without a Rigidbody2D count too.
  int n = 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->IsEnabled()) ++n;
  return n;
}

void PhysicsWorld::FixedStep(float dt) {
  SyncBeforeStep();
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Only after the step is it known which remade fixtures touched again; what is still held really
  // has parted. Dispatch comes last, when Box2D has finished stepping and handlers may change the
  // world.
  relay_->ReleaseHeldExits();
  SyncAfterStep();
  relay_->Dispatch();
}

void PhysicsWorld::SyncBeforeStep() {
  for (Rigidbody2D* rb : bodies_) rb->SyncBeforeStep();
  // Reattach removes the collider from colliders_ and appends it again, which would upset the loop
  // above, so the moved ones are gathered first.
  std::vector<Collider2D*> moved;
  for (Collider2D* c : colliders_)
    if (!c->SyncBeforeStep()) moved.push_back(c);
  for (Collider2D* c : moved) c->Reattach(Collider2D::Contacts::Keep);
}

void PhysicsWorld::SyncAfterStep() {
  for (Rigidbody2D* rb : bodies_) rb->SyncAfterStep();
}

void PhysicsWorld::WakeAround(b2Body& body) {
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      // The query matches bounding boxes, so bodies that are merely close are woken as well.
      f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) body.GetWorld()->QueryAABB(&waker, f->GetAABB(i));
}

std::vector<RaycastHit2D> PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                                   TriggerQuery triggers) {
  const float length = direction.Length();
  // Written as negated comparisons so that NaN also fails. An infinite distance passes and is cut
  // to 1e6 below.
  if (!(length > 0) || !std::isfinite(length) || !(distance > 0) || !std::isfinite(origin.x) ||
      !std::isfinite(origin.y))
    return {};
  // "As far as it goes" still needs an end point for Box2D.
  distance = std::min(distance, 1e6f);
  const b2Vec2 from(origin.x, origin.y);
  // Scales the direction without normalising it first: (3, 4) has length 5, so a distance of 10
  // ends the ray at the origin plus (6, 8).
  const b2Vec2 to = from + (distance / length) * b2Vec2(direction.x, direction.y);

  struct Collect : b2RayCastCallback {
    bool skipTriggers = false;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      // Box2D takes -1 as "ignore this fixture and go on".
      if (!c || (skipTriggers && f->IsSensor())) return -1;
      hits.push_back({c, c->AttachedRigidbody(), {point.x, point.y}, {normal.x, normal.y}, 0, fraction});
      return 1;  // keep going: we want every hit, not the nearest
    }
  } collect;
  collect.skipTriggers = triggers == TriggerQuery::Ignore;
  world_->RayCast(&collect, from, to);

  // One hit per collider (chains and split polygons report several), nearest first.
  std::vector<RaycastHit2D>& hits = collect.hits;
  auto byColliderThenNear = [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider->id_ != b.collider->id_ ? a.collider->id_ < b.collider->id_ : a.fraction < b.fraction;
  };
  // Sorting by collider, then fraction, puts each collider's nearest hit first, and that is the
  // one unique keeps. Hits 1 at 0.5, 2 at 0.3 and 1 at 0.2 leave 1 at 0.2 and 2 at 0.3.
  std::sort(hits.begin(), hits.end(), byColliderThenNear);
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
             hits.end());
  // Stable, so that colliders hit at the same fraction stay in id order and results repeat.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  // Uses the capped distance, because the fractions refer to the ray actually cast.
  for (RaycastHit2D& h : hits) h.distance = h.fraction * distance;
  return hits;
}

std::vector<RaycastHit2D> Physics2D::RayCastAll(Vec2 origin, Vec2 direction, float distance, TriggerQuery triggers) {
  return PhysicsWorld::Get().RayCastAll(origin, direction, distance, triggers);
}

std::optional<RaycastHit2D> Physics2D::RayCast(Vec2 origin, Vec2 direction, float distance, TriggerQuery triggers) {
  std::vector<RaycastHit2D> hits = RayCastAll(origin, direction, distance, triggers);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace eng
