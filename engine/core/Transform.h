// Position, rotation and scale of a GameObject, and its place in the object tree.
// Rotation is Euler angles in degrees on all three axes; positions are world units.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local values, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  Vec3 LocalEuler() const { return localEuler_; }
  void SetLocalEuler(Vec3 degrees) { Assign(localEuler_, degrees); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }

  // World values.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // World rotation as the sum of the Euler angles up the chain (exact for z-only rotations).
  Vec3 Euler() const;
  void SetEuler(Vec3 degrees);
  // Product of the scales up the chain.
  Vec3 LossyScale() const;
  // The matrices are kept from one call to the next until something on the chain up to
  // the root changes; they are computed as they always were, so the values are the same.
  const Affine& LocalToWorld() const;
  const Affine& LocalMatrix() const;
  const Affine& WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

  // Tree.
  Transform* Parent() const { return parent_; }
  // Re-parents this object (nullptr makes it a root). With keepWorld the world position,
  // rotation and scale stay as they were; otherwise the local values stay.
  void SetParent(Transform* parent, bool keepWorld = true);
  void Detach() { SetParent(nullptr, true); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // Child by name, or by a path of names separated by "/"; inactive children count.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();
  // "Parent/Child/Grandchild" from the root down.
  std::string Path() const;

 private:
  friend class World;
  friend class GameObject;
  // A new value that is the same to the bit keeps the matrices made from the old one.
  void Assign(Vec3& field, Vec3 value) {
    if (std::memcmp(&field, &value, sizeof value) == 0) return;
    field = value;
    Touch();
  }
  void Touch() {
    changedAt_ = ++clock_;
    localFresh_ = false;
  }
  bool WorldFresh() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};

  // Change stamps from one clock for every transform: a cached world matrix is good while
  // no transform on its chain changed after it was made.
  static inline std::uint64_t clock_ = 1;
  std::uint64_t changedAt_ = 0;
  // The parent the stamps were taken under; the parent can also be taken away by its
  // object's destruction, which this notices.
  mutable Transform* stampedParent_ = nullptr;
  mutable bool localFresh_ = false;
  mutable Affine local_{};
  mutable std::uint64_t worldAt_ = 0, inverseAt_ = 0;  // 0: not made
  mutable Affine world_{}, inverse_{};
};

}  // namespace eng
