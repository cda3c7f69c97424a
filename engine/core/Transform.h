// Position, rotation and scale of a GameObject, and its place in the object tree.
// Rotation is Euler angles in degrees on all three axes; positions are world units.
#pragma once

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
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 LocalEuler() const { return localEuler_; }
  void SetLocalEuler(Vec3 degrees) { localEuler_ = degrees; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World values.
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // World rotation as the sum of the Euler angles up the chain (exact for z-only rotations).
  Vec3 Euler() const;
  void SetEuler(Vec3 degrees);
  // Product of the scales up the chain.
  Vec3 LossyScale() const;
  Affine LocalToWorld() const;
  Affine LocalMatrix() const { return Affine::TRS(localPosition_, localEuler_, localScale_); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }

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
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace eng
