// The order in which the engine calls components, as the game's timings assume it.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "tests/core/TestComponents.h"

using coretest::Journal;
using coretest::Recorder;
using Lines = std::vector<std::string>;

namespace {

// The harness is a member, so each test gets a new engine, built before SetUp runs. Clearing the
// journal there drops whatever was noted during that construction or while the previous test's
// objects were torn down.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  eng::Harness h;
};

// Searching backwards from position 0 can match only at the start of a line, so this is a prefix
// test. "A.On" picks up A.OnEnable, A.OnDisable and A.OnDestroy alike, in the order they were
// noted.
Lines Only(const std::string& prefix) {
  Lines out;
  for (const auto& l : Journal())
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

TEST_F(Lifecycle, FirstFramesRunStartBeforeUpdateAndFixedStepsAtTheirRate) {
  eng::GameObject* a = eng::CreateObject("A");
  a->AddComponent<Recorder>();
  // Both hooks have run by the time AddComponent returns, before any frame; Start waits for the
  // next frame.
  EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable"}));
  Journal().clear();
  h.StepFrames(1);
  // 1/60 s holds no whole 0.02 s step yet.
  EXPECT_EQ(Journal(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
  Journal().clear();
  h.StepFrames(2);  // 2/60 and 3/60 s: each frame has a 0.02 s step due before Update
  // The first step falls due at 0.02 s, within the frame ending at 0.033 s, and the second at 0.04
  // s, within the one ending at 0.05 s.
  EXPECT_EQ(Journal(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.FixedUpdate", "A.Update",
                              "A.LateUpdate"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  eng::CreateObject("A")->AddComponent<Recorder>();
  h.StepFrames(60);
  EXPECT_EQ(static_cast<int>(Only("A.Fixed").size()), 50);  // one second of 0.02 s steps
  Journal().clear();
  eng::Time::SetScale(0);
  // Scale 0 stops game time and with it the fixed steps, but Update still comes once a frame: 30
  // frames, 30 calls.
  h.StepFrames(30);
  EXPECT_TRUE(Only("A.Fixed").empty());
  EXPECT_EQ(static_cast<int>(Only("A.Update").size()), 30);
}

TEST_F(Lifecycle, HiddenObjectWakesWhenFirstShownAndGetsNothingWhileHidden) {
  eng::GameObject* parent = eng::CreateObject("P");
  // The parent must be hidden before the child gets its Recorder. On a visible object AddComponent
  // would call Awake at once, and the journal would not be empty below.
  parent->SetActive(false);
  eng::GameObject* child = eng::CreateObject("C", &parent->transform());
  child->AddComponent<Recorder>();
  h.StepFrames(3);
  EXPECT_TRUE(Journal().empty());
  parent->SetActive(true);
  // Showing the parent wakes the child inside SetActive itself, with no frame in between.
  EXPECT_EQ(Journal(), (Lines{"C.Awake", "C.OnEnable"}));
  h.StepFrames(1);
  EXPECT_EQ(Only("C.Start"), (Lines{"C.Start"}));
  Journal().clear();
  parent->SetActive(false);
  EXPECT_EQ(Journal(), (Lines{"C.OnDisable"}));
  // The child is hidden only through its parent; its own flag stays set, which is why showing the
  // parent is enough to bring it back.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButGetsNoStartOrUpdateUntilEnabled) {
  eng::GameObject* a = eng::CreateObject("A");
  auto* r = a->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Drops the entries from adding and disabling the component, so that only the frames spent
  // disabled are judged.
  Journal().clear();
  h.StepFrames(2);
  EXPECT_TRUE(Journal().empty());
  r->SetEnabled(true);
  h.StepFrames(1);
  // There is a FixedUpdate because this is the third frame: 3/60 = 0.05 s passes the step due at
  // 0.04 s. Start still comes ahead of it.
  EXPECT_EQ(Journal(), (Lines{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndHandlesEmpty) {
  eng::GameObject* a = eng::CreateObject("A");
  a->AddComponent<Recorder>();
  eng::GameObject* child = eng::CreateObject("Child", &a->transform());
  child->AddComponent<Recorder>();
  // Handles are what the test can still ask once the objects are gone; the raw pointers must not
  // be used after the next frame.
  eng::Handle<eng::GameObject> ha(a), hc(child);
  h.StepFrames(1);
  Journal().clear();
  eng::Destroy(a);
  EXPECT_TRUE(ha);  // still there until the frame ends
  h.StepFrames(1);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hc);
  EXPECT_EQ(Only("A.On"), (Lines{"A.OnDisable", "A.OnDestroy"}));
  // Only the parent was passed to Destroy; the child goes with it.
  EXPECT_EQ(Only("Child.OnDestroy"), (Lines{"Child.OnDestroy"}));
  // It still had its Update in the frame it was destroyed in.
  EXPECT_EQ(Only("A.Update"), (Lines{"A.Update"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  eng::GameObject* a = eng::CreateObject("A");
  eng::Handle<eng::GameObject> ha(a);
  eng::Destroy(a, 0.5f);
  // The checks fall at about 0.45 s and 0.55 s, some three frames either side of the 0.5 s delay,
  // so a frame of rounding does not matter.
  h.StepSeconds(0.45f);
  EXPECT_TRUE(ha);
  h.StepSeconds(0.1f);
  EXPECT_FALSE(ha);
}

TEST_F(Lifecycle, ApplicationQuitReachesEveryAwakeComponentBeforeDestruction) {
  eng::CreateObject("A")->AddComponent<Recorder>();
  h.StepFrames(1);
  Journal().clear();
  // Shut down by hand so that the journal can be read afterwards; the fixture's own teardown would
  // come after the last check.
  h.engine().Shutdown();
  EXPECT_EQ(Journal(), (Lines{"A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"}));
}

TEST(Transform, ReparentingKeepsTheWorldPositionAndDetachKeepsIt) {
  eng::Harness h;
  eng::GameObject* p = eng::CreateObject("P");
  p->transform().SetLocalPosition({10, 5, 0});
  p->transform().SetLocalScale({2, 2, 1});
  eng::GameObject* c = eng::CreateObject("C");
  c->transform().SetPosition({12, 7, 0});
  // The local position is worked out anew so that the child stays put: (12 - 10) / 2 = 1 and (7 -
  // 5) / 2 = 1.
  c->transform().SetParent(&p->transform());
  EXPECT_NEAR(c->transform().LocalPosition().x, 1.0f, 1e-5);
  EXPECT_NEAR(c->transform().LocalPosition().y, 1.0f, 1e-5);
  p->transform().SetLocalPosition({0, 0, 0});
  // With the parent at the origin, local 1 times scale 2 puts the child at 2. Detaching must keep
  // that 2, not fall back to the local 1.
  EXPECT_NEAR(c->transform().Position().x, 2.0f, 1e-5);
  c->transform().Detach();
  EXPECT_NEAR(c->transform().Position().x, 2.0f, 1e-5);
  EXPECT_EQ(c->transform().Parent(), nullptr);
  EXPECT_EQ(p->transform().ChildCount(), 0);
}

TEST(Transform, RotationAndScaleComposeThroughTheTree) {
  eng::Harness h;
  eng::GameObject* p = eng::CreateObject("P");
  // A quarter turn about z takes the child's local (1, 0) to (0, 1) in the world, and the child
  // takes on the 90 degrees as well.
  p->transform().SetLocalEuler({0, 0, 90});
  eng::GameObject* c = eng::CreateObject("C", &p->transform());
  c->transform().SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(c->transform().Position().x, 0.0f, 1e-5);
  EXPECT_NEAR(c->transform().Position().y, 1.0f, 1e-5);
  EXPECT_NEAR(c->transform().Euler().z, 90.0f, 1e-5);
  // A negative x scale mirrors the children: how sprites are flipped.
  p->transform().SetLocalEuler({0, 0, 0});
  p->transform().SetLocalScale({-1, 1, 1});
  EXPECT_NEAR(c->transform().Position().x, -1.0f, 1e-5);
}

TEST(Finders, ByTypeInLoadOrderByNameAndChildPath) {
  eng::Harness h;
  eng::GameObject* a = eng::CreateObject("A");
  auto* first = a->AddComponent<coretest::Probe>();
  eng::GameObject* b = eng::CreateObject("B");
  b->AddComponent<coretest::Probe>();
  // The inner call makes Mid under B and hands its transform on as Deep's parent, which gives the
  // path B/Mid/Deep.
  eng::GameObject* deep = eng::CreateObject("Deep", &eng::CreateObject("Mid", &b->transform())->transform());
  EXPECT_EQ(eng::FindObjectOfType<coretest::Probe>(), first);
  EXPECT_EQ(eng::FindObjectsOfType<coretest::Probe>().size(), 2u);
  EXPECT_EQ(eng::FindObject("B"), b);
  EXPECT_EQ(eng::FindObject("B/Mid/Deep"), deep);
  // A search from a transform starts below it, so B itself is not part of the path.
  EXPECT_EQ(b->transform().Find("Mid/Deep"), &deep->transform());
  // Hiding A takes it out of the searches by type and by name. Only passing true, which lets
  // inactive objects in, finds its Probe again.
  a->SetActive(false);
  EXPECT_NE(eng::FindObjectOfType<coretest::Probe>(), first);
  EXPECT_EQ(eng::FindObjectOfType<coretest::Probe>(true), first);
  EXPECT_EQ(eng::FindObject("A"), nullptr);
}

}  // namespace
