/*
 * Owns the live objects and drives their components through waking, starting, ticking and
 * destruction. Objects enter through Adopt, which wakes them; RunStarts later calls Start, and the
 * Run methods tick whatever is marked as ticking. Destroy only queues, and FlushDestroyed does the
 * freeing, so callbacks can destroy objects while the lists are being walked. The tick and start
 * lists hold raw pointers, so each component must leave them before it is freed.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"

namespace eng {

namespace {
// One count for every world, so no two live objects ever share an order.
std::uint64_t g_nextWorldOrder = 0;
}  // namespace

World::~World() { DestroyAll(); }

GameObject* World::Create(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  std::vector<std::unique_ptr<GameObject>> one;
  one.push_back(std::move(obj));
  // Linked before Adopt, while the object is not yet live, so SetParent does not report to the
  // World and Adopt can read the parent for scene and activity.
  if (parent) raw->transform().SetParent(parent, false);
  Adopt(std::move(one), parent ? parent->gameObject().SceneId() : activeSceneId_);
  return raw;
}

// Works in three passes: take ownership and set flags, fill the tick lists, then wake. A parent in
// the same batch must come before its children, because a child's scene and activity are read from
// its parent's finished flags.
void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects, int sceneId) {
  std::vector<GameObject*> order;
  order.reserve(objects.size());
  for (auto& o : objects) {
    GameObject* g = o.get();
    g->live_ = true;
    g->worldOrder_ = ++g_nextWorldOrder;
    // A tree placed under a kept object is kept too.
    Transform* p = g->transform().Parent();
    g->sceneId_ = p && p->gameObject().Live() ? p->gameObject().SceneId() : sceneId;
    Transform* pp = g->transform().Parent();
    g->activeInHierarchy_ = g->activeSelf_ && (!pp || pp->gameObject().activeInHierarchy_);
    order.push_back(g);
    objects_.push_back(std::move(o));
  }
  // Done before any Awake, so components of objects that an Awake creates tick after those of this
  // batch.
  for (GameObject* g : order)
    for (auto& c : g->components_) {
      if (c->mask_ & kHasUpdate) updaters_.push_back(c.get());
      if (c->mask_ & kHasFixedUpdate) fixedUpdaters_.push_back(c.get());
      if (c->mask_ & kHasLateUpdate) lateUpdaters_.push_back(c.get());
    }
  // Awake and OnEnable per object in document order; an earlier Awake may hide later ones.
  for (GameObject* g : order) {
    if (!g->activeInHierarchy_ || g->destroyQueued_) continue;
    // Goes by index because an Awake may attach a component and move the vector's storage. One
    // attached that way has already been through Activate in OnAttached, and its flags make the
    // second call do nothing.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (!g->activeInHierarchy_) break;
      Activate(*g->components_[i]);
    }
  }
}

void World::OnAttached(Component& c) {
  if (c.mask_ & kHasUpdate) updaters_.push_back(&c);
  if (c.mask_ & kHasFixedUpdate) fixedUpdaters_.push_back(&c);
  if (c.mask_ & kHasLateUpdate) lateUpdaters_.push_back(&c);
  if (c.owner_->activeInHierarchy_) Activate(c);
}

// Awake runs once, even for a disabled component, as long as its object is active. The flags are
// set before the calls, so a callback that leads back here does not repeat them.
void World::Activate(Component& c) {
  if (c.destroyQueued_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    pendingStart_.push_back(&c);
    c.Awake();
  }
  // Tested after Awake, which may have disabled the component or hidden its object.
  if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void World::Deactivate(Component& c) {
  // OnDisable answers only an OnEnable that really ran, so the two stay paired.
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void World::OnEnabledChanged(Component& c) {
  RefreshTicking(c);
  // In an inactive object nothing is called now; SetHierarchyActive calls OnEnable once the object
  // becomes active.
  if (!c.owner_->activeInHierarchy_) return;
  if (c.enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

// Passes activity down the tree. An object is active when its own flag and its parent's result
// both are: a child with activeSelf_ true under a hidden parent stays hidden, and wakes when the
// parent is shown.
void World::SetHierarchyActive(GameObject& obj, bool parentActive) {
  const bool now = obj.activeSelf_ && parentActive;
  if (now != obj.activeInHierarchy_) {
    obj.activeInHierarchy_ = now;
    for (auto& c : obj.components_) RefreshTicking(*c);
    if (now) {
      // Stops early if one of these callbacks hides the object again.
      for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) Activate(*obj.components_[i]);
    } else {
      Engine::Current().Routines().StopForObject(obj);
      for (size_t i = 0; i < obj.components_.size(); ++i) Deactivate(*obj.components_[i]);
    }
  }
  // A copy, since callbacks below may re-parent objects and change the real list. The recursion
  // passes the object's current flag rather than "now", which a callback may have outdated.
  const std::vector<Transform*> children = obj.transform().Children();
  for (Transform* c : children) SetHierarchyActive(c->gameObject(), obj.activeInHierarchy_);
}

void World::OnActiveChanged(GameObject& obj, bool) {
  Transform* p = obj.transform().Parent();
  SetHierarchyActive(obj, !p || p->gameObject().activeInHierarchy_);
}

void World::OnParentChanged(GameObject& obj) {
  Transform* p = obj.transform().Parent();
  // The whole subtree joins the scene of its new parent, so a kept object placed under an object
  // of scene 3 goes when scene 3 does. An object made a root keeps the id it had.
  if (p && p->gameObject().Live()) {
    std::vector<GameObject*> sub;
    CollectSubtree(obj, sub);
    for (GameObject* g : sub) g->sceneId_ = p->gameObject().sceneId_;
  }
  SetHierarchyActive(obj, !p || p->gameObject().activeInHierarchy_);
}

void World::KeepAcrossLoads(GameObject& obj) {
  // Marks the whole tree from its root, because DestroyScene picks roots by id and takes
  // everything below them. No scene is given id 0, so the tree outlasts every switch.
  GameObject& root = obj.transform().Root().gameObject();
  std::vector<GameObject*> sub;
  CollectSubtree(root, sub);
  for (GameObject* g : sub) g->sceneId_ = 0;
}

void World::CollectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
  out.push_back(&obj);
  for (Transform* c : obj.transform().Children()) CollectSubtree(c->gameObject(), out);
}

// ---- destruction ----

void World::Destroy(GameObject& obj, float delay) {
  if (!obj.live_) return;
  if (delay > 0) {
    // Held by handle, so if the object dies earlier the entry simply reads as empty. The due time
    // is game time: a delay of 2 asked for at 10 falls due at 12, and waits while the time scale
    // is 0.
    delayed_.push_back({Handle<GameObject>(obj), Time::Now() + delay});
    return;
  }
  if (obj.destroyQueued_) return;
  obj.destroyQueued_ = true;
  destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component& c) {
  if (c.destroyQueued_) return;
  c.destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(c);
}

void World::FlushDestroyed() {
  const double now = Time::Now();
  // Due entries are queued first and erased after, by the same test on the same "now", so none is
  // dropped without being queued. The small margin absorbs rounding in the summed frame times.
  for (auto& d : delayed_)
    if (d.obj && d.due <= now + 1e-7) Destroy(*d.obj);
  std::erase_if(delayed_, [now](const DelayedDestroy& d) { return !d.obj || d.due <= now + 1e-7; });

  // OnDestroy may queue more; keep going until quiet.
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    // The queue is moved out before the walk, because an OnDestroy may append to it; additions
    // wait for the next round. After 16 rounds the rest stays queued for the next call.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : comps)
      if (Component* c = h.Get(); c && !c->owner_->destroyQueued_) DestroyComponentNow(*c);
    // Taken after the components are done, so objects queued by their OnDestroy go in this same
    // round.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> roots;
    for (auto& h : queue)
      if (GameObject* g = h.Get()) roots.push_back(g);
    DestroyNow(std::move(roots));
  }
}

// The callbacks run while the component is still whole, then every raw pointer to it is dropped.
// The last line frees it, so c must not be used after that.
void World::DestroyComponentNow(Component& c) {
  GameObject& g = *c.owner_;
  Engine::Current().Routines().StopAll(c);
  Deactivate(c);
  if (c.awoken_) c.OnDestroy();
  std::erase(pendingStart_, &c);
  std::erase(updaters_, &c);
  std::erase(fixedUpdaters_, &c);
  std::erase(lateUpdaters_, &c);
  std::erase_if(g.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Destroys whole trees at once, in stages that each cover all objects: stop routines, OnDisable,
// OnDestroy, drop pointers, free. Because nothing is freed until the end, a callback can still
// reach other objects of the dying trees.
void World::DestroyNow(std::vector<GameObject*> roots) {
  if (roots.empty()) return;
  // Skip roots inside another root's tree: they go with it.
  std::unordered_set<GameObject*> rootSet(roots.begin(), roots.end());
  std::vector<GameObject*> all;
  for (GameObject* r : roots) {
    // With a parent and its grandchild both queued, only the parent is collected; otherwise the
    // grandchild would be listed twice and get OnDestroy twice.
    bool nested = false;
    for (Transform* p = r->transform().Parent(); p; p = p->Parent())
      if (rootSet.count(&p->gameObject())) nested = true;
    if (!nested) CollectSubtree(*r, all);
  }
  Scheduler& routines = Engine::Current().Routines();
  for (GameObject* g : all) {
    // Marked up front, so a Destroy on any of these objects from a callback does nothing.
    g->destroyQueued_ = true;
    routines.StopForObject(*g);
  }
  for (GameObject* g : all)
    if (g->activeInHierarchy_)
      for (auto& c : g->components_) Deactivate(*c);
  for (GameObject* g : all)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      c.destroyQueued_ = true;
      if (c.awoken_) c.OnDestroy();
    }
  // Routines started from OnDestroy die with the object too.
  for (GameObject* g : all) routines.StopForObject(*g);
  std::unordered_set<GameObject*> dead(all.begin(), all.end());
  std::unordered_set<Component*> deadComps;
  for (GameObject* g : all)
    for (auto& c : g->components_) deadComps.insert(c.get());
  auto isDead = [&](Component* c) { return deadComps.count(c) > 0; };
  std::erase_if(pendingStart_, isDead);
  std::erase_if(updaters_, isDead);
  std::erase_if(fixedUpdaters_, isDead);
  std::erase_if(lateUpdaters_, isDead);
  // Children first, so no object outlives the links to it.
  std::vector<std::unique_ptr<GameObject>> doomed;
  std::vector<std::unique_ptr<GameObject>> keep;
  keep.reserve(objects_.size());
  // Both halves keep their order, so the survivors are still found and walked in order of
  // adoption.
  for (auto& o : objects_) (dead.count(o.get()) ? doomed : keep).push_back(std::move(o));
  objects_ = std::move(keep);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) it->reset();
}

// Acts at once instead of queueing, as SwitchTo adopts the next scene right after. Only roots are
// matched by id; children go with them.
void World::DestroyScene(int sceneId) {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o->sceneId_ == sceneId && !o->transform().Parent()) roots.push_back(o.get());
  DestroyNow(std::move(roots));
  // Timers of objects that survive, such as kept ones, go on running.
  std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.obj; });
}

void World::DestroyAll() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().Parent()) roots.push_back(o.get());
  // Without a current Engine there are no routines to stop, so DestroyNow is skipped and the
  // objects are freed without OnDisable or OnDestroy.
  if (!roots.empty() && Engine::HasCurrent()) DestroyNow(std::move(roots));
  objects_.clear();
  pendingStart_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  lateUpdaters_.clear();
  destroyQueue_.clear();
  delayed_.clear();
  componentDestroyQueue_.clear();
}

void World::CallApplicationQuit() {
  // By index, so objects or components added by a handler do not break the walk.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& g = *objects_[i];
    for (size_t k = 0; k < g.components_.size(); ++k)
      if (g.components_[k]->awoken_) g.components_[k]->OnApplicationQuit();
  }
}

// ---- phases ----

void World::RunStarts() {
  // Components made awake during a Start get theirs in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A component that is disabled or hidden stays in the list, and gets its Start in a later pass
    // once it is enabled and visible.
    if (c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_ || c->destroyQueued_) continue;
    c->started_ = true;
    RefreshTicking(*c);
    c->Start();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

void World::RunFixedUpdates() {
  // The size is read again each time, so a component added during the pass can still tick in it.
  // Destroy only queues, so it removes nothing under the loop. The other two tick loops work
  // alike.
  for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
    Component* c = fixedUpdaters_[i];
    if (c->ticking_) c->FixedUpdate();
  }
}

void World::RunUpdates() {
  for (size_t i = 0; i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c->ticking_) c->Update();
  }
}

void World::RunLateUpdates() {
  for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
    Component* c = lateUpdaters_[i];
    if (c->ticking_) c->LateUpdate();
  }
}

// ---- finders ----

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  // Objects queued for destruction still exist until the flush, but the finders already pass over
  // them.
  for (const auto& o : objects_)
    if (!o->transform().Parent() && !o->destroyQueued_) out.push_back(o.get());
  return out;
}

GameObject* World::FindByPath(std::string_view path, bool includeInactive) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& o : objects_) {
    // Several roots may share a name: if the rest of the path is missing or inactive under one,
    // the next is tried. For "A/B/C", "A" picks the root and Transform::Find gets "B/C".
    if (o->transform().Parent() || o->destroyQueued_ || o->Name() != rootName) continue;
    GameObject* g = o.get();
    if (slash != std::string_view::npos) {
      Transform* t = o->transform().Find(path.substr(slash + 1));
      if (!t) continue;
      g = &t->gameObject();
    }
    if (includeInactive || g->ActiveInHierarchy()) return g;
  }
  return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  // A path starts at a root, while a bare name matches an active object at any depth, the earliest
  // adopted first.
  if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath, false);
  for (const auto& o : objects_)
    if (!o->destroyQueued_ && o->ActiveInHierarchy() && o->Name() == nameOrPath) return o.get();
  return nullptr;
}

}  // namespace eng
