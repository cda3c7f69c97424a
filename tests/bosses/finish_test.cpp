// The cut-scene after each boss: taps by screen position, the skip popup and the way out.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "tests/bosses/BossFixture.h"

namespace {

// Drives the cut-scene with simulated taps and checks the manager's STATE against the animator's
// state, the sound counts and the scene changes. Each test gets its own harness, loads the scene
// of stage 1 or 2 and steps time: "Start" runs on to "Ready", a tap there kicks, and the animation
// goes on to "Get". The run then ends in "Main" after a last tap, a skip or the end of the
// animation. Order matters, since a tap on the picture counts only once the animation has reached
// its prompt.
constexpr float kMidX = 800, kMidY = 450;     // the picture: the tap area
constexpr float kSkipX = 1450, kSkipY = 80;   // the skip button, top right

class Finish : public ::testing::TestWithParam<int> {
 protected:
  eng::Harness h;
  void SetUp() override {
    ASSERT_TRUE(h.LoadScene("Level_" + std::to_string(GetParam()) + "_BossFinish"));
    h.StepFrames(1);
  }
  // Looked up anew on each call and dereferenced at once, so it may be used only while the
  // cut-scene is the loaded scene. Once "Main" is up the tests turn to Scene() and Loading()
  // alone.
  BossFinish_Manager& M() { return *eng::FindObjectOfType<BossFinish_Manager>(); }
  std::string Anim() { return M()._Ani->CurrentStateName(); }
  void Tap() { bosstest::Tap(h, kMidX, kMidY); }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }
  bool Loading() { return Brindle::Loading_Manager::In()->IsLoading(); }
  std::string Scene() { return h.engine().Scenes().ActiveName(); }
  // Answers the newest popup, the last in the list. A failed ASSERT here leaves only this helper:
  // the test is marked as failed but its body runs on.
  void Answer(bool yes) {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    ASSERT_FALSE(list.empty());
    auto* m = list.back()->GetComponent<Brindle::Message>();
    ASSERT_NE(m, nullptr);
    yes ? m->Click_Yes() : m->Click_No();
  }
};

TEST_P(Finish, TheKickTapAndTheFinalTapLeadToTheMenuAndOtherTapsDoNothing) {
  EXPECT_EQ(M().STATE, "Idle");
  EXPECT_EQ(Plays("BossFinish"), 1);
  // Before the prompt: nothing.
  h.StepSeconds(0.5f);
  Tap();
  EXPECT_EQ(M().STATE, "Idle");
  EXPECT_EQ(Anim(), "Start");
  ASSERT_TRUE(h.StepUntil([&] { return Anim() == "Ready"; }, 2));
  EXPECT_EQ(M().STATE, "Kick_Ready");

  Tap();
  EXPECT_EQ(M().STATE, "Kick");
  EXPECT_EQ(Plays("Kick_Wind"), 1);
  EXPECT_EQ(Plays("Girl_Yaho"), 1);
  EXPECT_FALSE(Loading()) << "one tap never both kicks and ends";
  h.StepFrames(1);
  EXPECT_EQ(Anim(), "Kick");
  // Between the kick and the final prompt: nothing.
  h.StepSeconds(0.5f);
  Tap();
  EXPECT_EQ(M().STATE, "Kick");
  EXPECT_EQ(Plays("Kick_Wind"), 1);
  EXPECT_FALSE(Loading());

  // The animator reaches "Get" on its own while STATE is still "Kick"; only the last tap turns
  // STATE into "Get".
  ASSERT_TRUE(h.StepUntil([&] { return Anim() == "Get"; }, 2));
  EXPECT_EQ(Plays("Light"), 1);
  h.StepSeconds(1.6f);
  EXPECT_TRUE(bosstest::Find("Canvas/Finish_Window/Prompt")->ActiveSelf()) << "the prompt for the last tap";
  Tap();
  EXPECT_EQ(M().STATE, "Get");
  EXPECT_FALSE(M()._Ani->Enabled()) << "the picture freezes";
  EXPECT_TRUE(Loading());
  // A second tap in "Get" does nothing more.
  Tap();
  EXPECT_EQ(M().STATE, "Get");
  ASSERT_TRUE(h.StepUntil([&] { return Scene() == "Main"; }, 6));
}

TEST_P(Finish, SkipAnsweredNoLeavesTheSceneRunningAndYesEndsItOnACoveredScreen) {
  h.StepSeconds(0.3f);
  bosstest::Tap(h, kSkipX, kSkipY);
  ASSERT_EQ(Brindle::Message_Manager::In()->Message_List.size(), 1u);
  EXPECT_TRUE(eng::Log::Contains("메세지: SKIP?"));
  Answer(false);
  ASSERT_TRUE(h.StepUntil([&] { return Anim() == "Ready"; }, 2)) << "the cut-scene runs on";
  EXPECT_EQ(M().STATE, "Kick_Ready");
  Tap();
  EXPECT_EQ(M().STATE, "Kick");

  bosstest::Tap(h, kSkipX, kSkipY);
  Answer(true);
  EXPECT_EQ(M().STATE, "Loading");
  h.StepFrames(1);
  auto* skip = M().Skip_Btn.Get();
  EXPECT_FALSE(skip->Enabled());
  h.StepSeconds(0.9f);
  // The skip button's own image serves as the cover: its alpha must be nearly full before the
  // scene changes.
  EXPECT_GT(skip->gameObject().GetComponent<eng::Image>()->GetColor().a, 0.95f);
  ASSERT_TRUE(h.StepUntil([&] { return Scene() == "Main"; }, 2));
  EXPECT_FALSE(Loading()) << "the game manager's own change, not the curtain";
}

TEST_P(Finish, WithoutTheFinalTapTheEndOfTheAnimationEndsTheScene) {
  ASSERT_TRUE(h.StepUntil([&] { return Anim() == "Ready"; }, 2));
  Tap();
  ASSERT_TRUE(h.StepUntil([&] { return Anim() == "Get"; }, 2));
  // The two waits bracket the timeout: still "Kick" 7.9 s after "Get" is seen, "Loading" at the
  // latest 0.5 s later, at 8.4 s.
  h.StepSeconds(7.9f);
  EXPECT_EQ(M().STATE, "Kick");
  ASSERT_TRUE(h.StepUntil([&] { return M().STATE == "Loading"; }, 0.5f));
  ASSERT_TRUE(h.StepUntil([&] { return Scene() == "Main"; }, 2));
}

INSTANTIATE_TEST_SUITE_P(BothStages, Finish, ::testing::Values(1, 2),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
