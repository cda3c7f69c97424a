// World matrices are kept between calls; whatever changes on the chain, they must equal a
// computation from scratch to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Transform.h"

namespace {
using eng::Affine;
using eng::Transform;
using eng::Vec3;

// The world matrix computed from the local values alone, multiplied from the object
// towards the root.
Affine FromScratch(const Transform& t) {
  // Each parent goes on the left, so leaf under mid under root gives root * (mid * leaf). The
  // grouping counts: float products round, and (root * mid) * leaf can differ in the last bits.
  Affine m = Affine::TRS(t.LocalPosition(), t.LocalEuler(), t.LocalScale());
  for (const Transform* p = t.Parent(); p; p = p->Parent())
    m = Affine::TRS(p->LocalPosition(), p->LocalEuler(), p->LocalScale()) * m;
  return m;
}

// Comparing bytes is stricter than ==, as 0.0 and -0.0 differ here; it relies on the types having
// no padding.
bool SameBits(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TransformCache, EveryChangeOnTheChainShowsInTheWorldValuesToTheBit) {
  eng::Harness h;
  Transform& root = eng::CreateObject("Root")->transform();
  Transform& mid = eng::CreateObject("Mid")->transform();
  Transform& leaf = eng::CreateObject("Leaf")->transform();
  Transform& other = eng::CreateObject("Other")->transform();
  mid.SetParent(&root, false);
  leaf.SetParent(&mid, false);
  // Fractions such as 1.3 have no exact float form, so products round and a changed order of
  // multiplication can show in the bits.
  root.SetLocalPosition({1.3f, -2.1f, 0.5f});
  root.SetLocalEuler({0, 0, 33.3f});
  mid.SetLocalPosition({0.7f, 0.2f, 0});
  mid.SetLocalScale({1.7f, -0.9f, 1});
  leaf.SetLocalPosition({2.5f, 1.25f, -0.5f});
  other.SetLocalPosition({-4, 3, 0});
  other.SetLocalEuler({10, 20, 30});

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps build on one another, so their order matters: mid is detached from other, for
  // instance, because an earlier step moved it there.
  const Step steps[] = {
      {"nothing", [] {}},
      {"root moved", [&] { root.SetLocalPosition({0.1f, 0.2f, 0.3f}); }},
      {"root turned", [&] { root.SetLocalEuler({0, 0, -71.25f}); }},
      {"middle scaled", [&] { mid.SetLocalScale({0.5f, 2.5f, 1}); }},
      {"leaf placed in the world", [&] { leaf.SetPosition({3, -1, 2}); }},
      {"leaf turned in the world", [&] { leaf.SetEuler({0, 0, 12}); }},
      {"the same value again", [&] { root.SetLocalPosition(root.LocalPosition()); }},
      {"middle moved to another parent keeping its place", [&] { mid.SetParent(&other, true); }},
      {"the other parent turned on every axis", [&] { other.SetLocalEuler({5, -15, 45}); }},
      {"middle made a root", [&] { mid.Detach(); }},
      {"leaf moved under the root keeping its locals", [&] { leaf.SetParent(&root, false); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Read before the change too, so that a stale matrix would be kept if nothing noticed.
    for (const Transform* t : {&root, &mid, &leaf, &other}) (void)t->LocalToWorld();
    s.change();
    for (const Transform* t : {&root, &mid, &leaf, &other}) {
      // The expected matrix comes from the local values as they are after the change. This tests
      // that the kept matrix agrees with them, not that SetPosition put the leaf where it was
      // asked to.
      EXPECT_TRUE(SameBits(t->LocalToWorld(), FromScratch(*t))) << t->gameObject().Name();
      // For a child the expected position is the parent's matrix applied to the local position; a
      // root has no parent matrix, so its local position must come back unchanged.
      const Vec3 p = t->Parent() ? FromScratch(*t->Parent()).Apply(t->LocalPosition()) : t->LocalPosition();
      EXPECT_TRUE(SameBits(t->Position(), p)) << t->gameObject().Name();
      const Vec3 probe{0.25f, -3, 1};
      EXPECT_TRUE(SameBits(t->InverseTransformPoint(probe), FromScratch(*t).Inverse().Apply(probe)))
          << t->gameObject().Name();
    }
  }
}

}  // namespace
