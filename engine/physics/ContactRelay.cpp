#include "engine/physics/ContactRelay.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

// Calls made by dispatch may cause further calls (a hidden body exits its pairs); these
// are delivered in the same dispatch, up to this many rounds, and the rest after the next step.
constexpr int kMaxRounds = 8;

}  // namespace

ContactRelay::Event ContactRelay::MakeEvent(b2Contact& contact, bool enter, bool trigger) {
  b2Fixture* fa = contact.GetFixtureA();
  b2Fixture* fb = contact.GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  Event e;
  e.enter = enter;
  e.trigger = trigger;
  b2Vec2 normal(0, 0);
  bool hasPoint = false;
  b2Vec2 point(0, 0);
  if (enter && !trigger) {
    b2WorldManifold m;
    contact.GetWorldManifold(&m);
    const int n = contact.GetManifold()->pointCount;
    if (n > 0) {
      normal = m.normal;
      for (int i = 0; i < n; ++i) point += m.points[i];
      point *= 1.0f / static_cast<float>(n);
      hasPoint = true;
    }
  }
  const b2Body* ba = fa->GetBody();
  const b2Body* bb = fb->GetBody();
  const b2Vec2 va = hasPoint ? ba->GetLinearVelocityFromWorldPoint(point) : ba->GetLinearVelocity();
  const b2Vec2 vb = hasPoint ? bb->GetLinearVelocityFromWorldPoint(point) : bb->GetLinearVelocity();
  // Keep the pair in one order whichever fixture Box2D calls A.
  const bool swap = ca->id_ > cb->id_;
  e.key = swap ? PairKey{cb->id_, ca->id_} : PairKey{ca->id_, cb->id_};
  e.a = swap ? cb : ca;
  e.b = swap ? ca : cb;
  e.bodyA = e.a->AttachedRigidbody();
  e.bodyB = e.b->AttachedRigidbody();
  e.normal = swap ? -ToVec(normal) : ToVec(normal);
  e.point = ToVec(point);
  e.velocityA = ToVec(swap ? vb : va);
  e.velocityB = ToVec(swap ? va : vb);
  return e;
}

void ContactRelay::BeginContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  const PairKey key = ca->id_ < cb->id_ ? PairKey{ca->id_, cb->id_} : PairKey{cb->id_, ca->id_};
  Pair& pair = pairs_[key];
  if (pair.touching++ > 0) return;
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (heldExits_.erase(key) > 0) return;  // remade fixtures touch again: nothing happened
  queue_.push_back(MakeEvent(*contact, true, pair.trigger));
}

void ContactRelay::EndContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb) return;
  const PairKey key = ca->id_ < cb->id_ ? PairKey{ca->id_, cb->id_} : PairKey{cb->id_, ca->id_};
  auto it = pairs_.find(key);
  if (it == pairs_.end() || --it->second.touching > 0) return;
  Event e = MakeEvent(*contact, false, it->second.trigger);
  pairs_.erase(it);
  if (rebuilding_ > 0) {
    heldExits_[key] = std::move(e);
  } else {
    queue_.push_back(std::move(e));
  }
}

void ContactRelay::ReleaseHeldExits() {
  if (heldExits_.empty()) return;
  std::vector<Event> held;
  for (auto& [key, e] : heldExits_) held.push_back(std::move(e));
  heldExits_.clear();
  std::sort(held.begin(), held.end(),
            [](const Event& x, const Event& y) { return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b; });
  for (Event& e : held) queue_.push_back(std::move(e));
}

void ContactRelay::Dispatch() {
  for (int round = 0; round < kMaxRounds && !queue_.empty(); ++round) {
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& e : events) Deliver(e);
  }
}

void ContactRelay::Deliver(const Event& e) {
  Collider2D* a = e.a.Get();
  Collider2D* b = e.b.Get();
  if (e.enter) {
    // A collider switched off or hidden since the step has no entry to report (a coin
    // touched twice in one step is taken once).
    if (!a || !b || !a->InWorld() || !b->InWorld()) return;
    if (!entered_.insert(e.key).second) return;
  } else {
    // Only pairs whose entry was heard hear the exit.
    if (entered_.erase(e.key) == 0 || !a || !b) return;
  }
  DeliverSide(e, true);
  DeliverSide(e, false);
}

void ContactRelay::DeliverSide(const Event& e, bool sideA) {
  Collider2D* self = (sideA ? e.a : e.b).Get();
  Collider2D* other = (sideA ? e.b : e.a).Get();
  if (!self || !other) return;
  Collision2D c;
  c.collider = other;
  c.rigidbody = (sideA ? e.bodyB : e.bodyA).Get();
  c.ownCollider = self;
  c.normal = sideA ? -e.normal : e.normal;
  c.point = e.point;
  c.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;

  auto call = [&](Component& comp) {
    if (e.trigger) {
      e.enter ? comp.OnTriggerEnter2D(*other) : comp.OnTriggerExit2D(*other);
    } else {
      e.enter ? comp.OnCollisionEnter2D(c) : comp.OnCollisionExit2D(c);
    }
  };
  GameObject& own = self->gameObject();
  Rigidbody2D* body = (sideA ? e.bodyA : e.bodyB).Get();
  Handle<GameObject> bodyObject(body && &body->gameObject() != &own ? &body->gameObject() : nullptr);
  CallAll(own, e, call);
  if (GameObject* b = bodyObject.Get()) CallAll(*b, e, call);
}

template <class Call>
void ContactRelay::CallAll(GameObject& obj, const Event& e, const Call& call) {
  Handle<GameObject> alive(obj);
  // A snapshot: components added by a call do not hear this contact.
  const std::vector<Component*> components = obj.GetComponents<Component>();
  for (Component* comp : components) {
    // Stop once the object or either collider is gone, hidden or on its way out.
    if (!alive || !obj.ActiveInHierarchy() || obj.DestroyQueued() || !e.a || !e.b) return;
    call(*comp);
  }
}

}  // namespace eng
