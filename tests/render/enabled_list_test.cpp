// The sprites, trails and cameras the renderer draws from are the lists the components keep
// themselves; these must always hold what a scan of the world would find, in the same
// order, or equal-depth sprites would swap places and another camera would become the main.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/World.h"
#include "engine/render/Afterimage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

template <class T>
std::vector<T*> Listed(const eng::EnabledList<T>& list) {
  std::vector<T*> out;
  list.ForEach([&](T* c) { out.push_back(c); });
  return out;
}

template <class T>
std::vector<T*> Scanned() {
  std::vector<T*> out;
  for (T* c : eng::FindObjectsOfType<T>())
    if (c->Enabled()) out.push_back(c);
  return out;
}

class EnabledLists : public ::testing::Test {
 protected:
  void SetUp() override { harness_ = std::make_unique<eng::Harness>(eng::Harness::Options{}); }

  void ExpectSameAsScan(const std::string& after) {
    EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), Scanned<eng::SpriteRenderer>()) << after;
    EXPECT_EQ(Listed(eng::Afterimage::EnabledTrails()), Scanned<eng::Afterimage>()) << after;
    const auto cameras = Scanned<eng::Camera>();
    EXPECT_EQ(eng::Camera::Main(), cameras.empty() ? nullptr : cameras.front()) << after;
  }

  std::unique_ptr<eng::Harness> harness_;
};

TEST_F(EnabledLists, ShownAgainTakesItsOldPlaceNotTheEnd) {
  std::vector<eng::SpriteRenderer*> s;
  for (int i = 0; i < 4; ++i) s.push_back(eng::CreateObject("S" + std::to_string(i))->AddComponent<eng::SpriteRenderer>());
  s[1]->gameObject().SetActive(false);
  s[2]->SetEnabled(false);
  EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), (std::vector{s[0], s[3]}));
  s[2]->SetEnabled(true);
  s[1]->gameObject().SetActive(true);
  EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), s);
  // A second sprite added to an early object later still sorts with that object.
  eng::SpriteRenderer* late = s[0]->gameObject().AddComponent<eng::SpriteRenderer>();
  EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), (std::vector{s[0], late, s[1], s[2], s[3]}));
  // Moving under a later object leaves the order as the world keeps it.
  s[0]->transform().SetParent(&s[3]->transform(), false);
  ExpectSameAsScan("reparented");
  // Queued for destruction: gone from the lists at once, as from the finders; the children
  // it takes along stay until the end of the frame, as they do for the finders too.
  eng::Destroy(&s[3]->gameObject());
  EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), (std::vector{s[0], late, s[1], s[2]}));
  ExpectSameAsScan("destroy queued");
  harness_->StepFrames(1);
  EXPECT_EQ(Listed(eng::SpriteRenderer::EnabledSprites()), (std::vector{s[1], s[2]}));
  EXPECT_EQ(eng::SpriteRenderer::EnabledSprites().Size(), 2u) << "the destroyed ones left the list";
}

TEST_F(EnabledLists, FirstEnabledCameraInWorldOrderIsTheMain) {
  eng::Camera* a = eng::CreateObject("A")->AddComponent<eng::Camera>();
  eng::Camera* b = eng::CreateObject("B")->AddComponent<eng::Camera>();
  EXPECT_EQ(eng::Camera::Main(), a);
  a->SetEnabled(false);
  EXPECT_EQ(eng::Camera::Main(), b);
  a->SetEnabled(true);
  EXPECT_EQ(eng::Camera::Main(), a) << "switched on again, the earlier camera leads again";
  eng::Destroy(&a->gameObject());
  EXPECT_EQ(eng::Camera::Main(), b);
  b->gameObject().SetActive(false);
  EXPECT_EQ(eng::Camera::Main(), nullptr);
}

// Random trees shown, hidden, switched, moved, grown and destroyed, checked after every step.
TEST_F(EnabledLists, MatchTheWorldScanThroughAnyChange) {
  std::mt19937 rng(12);
  std::vector<eng::Handle<eng::GameObject>> objects;  // handles: a destroyed tree takes its children
  auto pick = [&]() -> eng::GameObject* {
    std::erase_if(objects, [](const eng::Handle<eng::GameObject>& h) { return !h || h->DestroyQueued(); });
    if (objects.empty()) return nullptr;
    return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)].Get();
  };
  auto addSome = [&](eng::GameObject& g) {
    switch (rng() % 4) {
      case 0: g.AddComponent<eng::SpriteRenderer>(); break;
      case 1: g.AddComponent<eng::Camera>(); break;
      case 2: g.AddComponent<eng::Afterimage>(); break;
      default: break;
    }
  };
  for (int step = 0; step < 600; ++step) {
    const int op = static_cast<int>(rng() % 8);
    eng::GameObject* g = pick();
    std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
    if (op <= 1 || !g) {
      eng::GameObject* parent = (rng() % 2) ? pick() : nullptr;
      eng::GameObject* made = eng::CreateObject("O" + std::to_string(step), parent ? &parent->transform() : nullptr);
      addSome(*made);
      addSome(*made);
      objects.emplace_back(*made);
    } else if (op == 2) {
      g->SetActive(!g->ActiveSelf());
    } else if (op == 3) {
      const auto& comps = g->Components();
      if (!comps.empty()) comps[rng() % comps.size()]->SetEnabled(rng() % 2 == 0);
    } else if (op == 4) {
      eng::GameObject* to = pick();
      bool cycle = false;
      for (eng::Transform* t = to ? &to->transform() : nullptr; t; t = t->Parent()) cycle |= t == &g->transform();
      if (!cycle) g->transform().SetParent(to ? &to->transform() : nullptr, false);
    } else if (op == 5) {
      addSome(*g);
    } else if (op == 6) {
      eng::Destroy(g);
    } else {
      harness_->StepFrames(1);
    }
    ExpectSameAsScan(what);
    if (HasFailure()) return;
  }
}

}  // namespace
