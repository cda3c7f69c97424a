/*
 * Keeps the object tree and converts between local and world values. Only local values are stored;
 * world matrices are worked out on demand and cached with a stamp from a clock shared by all
 * transforms. A change stamps just the transform it touches, and descendants notice it when they
 * next walk up their chain. SetParent also reports moves of live objects to the World, which
 * updates their activity and scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"

namespace eng {

const Affine& Transform::LocalMatrix() const {
  if (!localFresh_) {
    local_ = Affine::TRS(localPosition_, localEuler_, localScale_);
    localFresh_ = true;
  }
  return local_;
}

bool Transform::WorldFresh() const {
  // A matrix made at stamp 7 is stale once any transform on the chain is stamped 8. An equal stamp
  // is still fresh, because Touch advances the clock before stamping, so the next change gets a
  // higher number.
  bool fresh = worldAt_ != 0;
  for (const Transform* p = this; p; p = p->parent_) {
    if (p->parent_ != p->stampedParent_) {
      // Its parent went without SetParent (destroyed): everything below it is stale.
      p->stampedParent_ = p->parent_;
      const_cast<Transform*>(p)->Touch();
      return false;
    }
    if (p->changedAt_ > worldAt_) fresh = false;
  }
  return fresh;
}

const Affine& Transform::LocalToWorld() const {
  if (WorldFresh()) return world_;
  // Multiplied from this end towards the root, as ever, so the floats come out the same.
  Affine m = LocalMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  world_ = m;
  // Read after WorldFresh, which may itself have advanced the clock through Touch.
  worldAt_ = clock_;
  return world_;
}

const Affine& Transform::WorldToLocal() const {
  const Affine& world = LocalToWorld();
  // LocalToWorld has just brought worldAt_ up to date, so differing stamps mean the inverse
  // belongs to an older matrix.
  if (inverseAt_ != worldAt_) {
    inverse_ = world.Inverse();
    inverseAt_ = worldAt_;
  }
  return inverse_;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->LocalToWorld().Apply(localPosition_);
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    Assign(localPosition_, world);
    return;
  }
  Assign(localPosition_, parent_->WorldToLocal().Apply(world));
}

Vec3 Transform::Euler() const {
  Vec3 e = localEuler_;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return e;
}

void Transform::SetEuler(Vec3 degrees) {
  // Undoes the sum in Euler: for 90 degrees in the world under a parent at 30, the local angle
  // becomes 60.
  Assign(localEuler_, parent_ ? degrees - parent_->Euler() : degrees);
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a loop
  // World values must be read while the old parent is still linked.
  const Vec3 worldPos = Position();
  const Vec3 worldEuler = Euler();
  const Vec3 worldScale = LossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // Recorded here so that WorldFresh does not take this move for a parent lost to destruction.
  stampedParent_ = parent;
  Touch();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetEuler(worldEuler);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 cannot be divided
    // out, so the world scale is stored as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    Assign(localScale_, {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // An object not yet live is skipped; World::Adopt works out its scene and activity later.
  if (owner_.Live() && Engine::HasCurrent()) Engine::Current().GetWorld().OnParentChanged(owner_);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child of that name is taken with no going back: a later twin is not tried if the
    // rest of the path fails below the first. An empty path returns this transform.
    for (const Transform* c : cur->children_)
      if (c->owner_.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  std::erase(c, this);
  // The index counts places after removal: for children A, B, C, moving A to 2 gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::string Transform::Path() const {
  std::string p = owner_.Name();
  for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_.Name() + "/" + p;
  return p;
}

}  // namespace eng
