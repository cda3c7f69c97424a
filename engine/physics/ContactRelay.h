// Contacts from Box2D's callbacks, held until the step is over and then delivered to the
// components of both sides. Inside the callbacks it only counts and queues.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

class ContactRelay : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // While a collider's fixtures are being remade, pairs that stop touching are held back:
  // if they touch again in the next step nobody hears of it, otherwise they exit then.
  void BeginRebuild() { ++rebuilding_; }
  void EndRebuild() { --rebuilding_; }
  // After a step: pairs held back that did not touch again exit now.
  void ReleaseHeldExits();
  // Delivers the queued calls, and those that the calls themselves cause.
  void Dispatch();

 private:
  struct PairKey {
    std::uint64_t a, b;  // collider ids, a < b
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  struct Event {
    bool enter = false;
    bool trigger = false;
    PairKey key{};
    Handle<Collider2D> a, b;
    // The colliders' bodies when the contact began or ended: a collider taken out of the
    // world has left its body by the time its exit is delivered.
    Handle<Rigidbody2D> bodyA, bodyB;
    Vec2 normal{};  // from a towards b
    Vec2 point{};
    Vec2 velocityA{}, velocityB{};
  };
  struct Pair {
    int touching = 0;  // Box2D contacts of the pair that touch (a chain has one per edge)
    bool trigger = false;
  };

  static Event MakeEvent(b2Contact& contact, bool enter, bool trigger);
  void Deliver(const Event& e);
  // One side's calls: `self`'s object, then its body's object if that is another one.
  void DeliverSide(const Event& e, bool sideA);
  template <class Call>
  static void CallAll(GameObject& obj, const Event& e, const Call& call);

  std::unordered_map<PairKey, Pair, PairHash> pairs_;
  std::unordered_map<PairKey, Event, PairHash> heldExits_;
  std::unordered_set<PairKey, PairHash> entered_;  // pairs whose entry has been delivered
  std::vector<Event> queue_;
  int rebuilding_ = 0;
};

}  // namespace eng
