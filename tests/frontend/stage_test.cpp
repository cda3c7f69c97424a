// Stage covers: the stage remembered, selecting and entering a cover, closed stages, and the
// unlock of the next stage after a first clear.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using fronttest::kStageTab;
using fronttest::Menu;

// Runs the menu's stage tab by calling its click handlers directly, then reads the result from the
// scene, the counts of sounds played and the stored values. Data() holds the progress lists and
// Mem() the values that pass a clear or a chosen stage between screens. Progress that the menu has
// to know from the start is written before Begin(). A change made afterwards is followed by
// Update_StageSet(). Wipe and unlock run on timers, so those tests step to just before and just
// after each change.
class Stages : public Menu {
 protected:
  // The button, canvas group and animator of a cover all sit on this one object: Cover("2") ends
  // in "/Stages/Stage_2/Cover".
  std::string Cover(const std::string& stage) { return std::string(kStageTab) + "/Stages/Stage_" + stage + "/Cover"; }
  std::string CoverState(const std::string& stage) {
    return Find(Cover(stage)).GetComponent<eng::Animator>()->CurrentStateName();
  }
  void OpenStageTab() {
    Tabs().Active_Window(true);
    Tabs().Click_Tab("Stage");
    h.StepFrames(1);
  }
};

TEST_F(Stages, StartsOnTheLastStagePlayedOrOnOne) {
  Begin();
  OpenStageTab();
  EXPECT_EQ(StageTab().Selected_Stage, "1");
  // The value outlives the first menu, so the second Begin() finds it. The first half of the test
  // needs the key unset to see the default of "1".
  Data().Set_currentDATA("Player_LastStage", "2");
  Begin();  // a fresh menu, as after starting a level of stage 2
  OpenStageTab();
  EXPECT_EQ(StageTab().Selected_Stage, "2");
}

TEST_F(Stages, ClosedStageCoverAndItsLock) {
  Begin();
  OpenStageTab();
  EXPECT_TRUE(Find(Cover("1")).GetComponent<eng::Button>()->Interactable());
  EXPECT_FALSE(Find(Cover("2")).GetComponent<eng::Button>()->Interactable());
  EXPECT_TRUE(ShownSelf(std::string(kStageTab) + "/Stages/Stage_2/Lock"));
  EXPECT_EQ(CoverState("1"), "Idle");
  EXPECT_EQ(CoverState("2"), "Un");
  // Drops the sounds of opening the tab, so that the count of one belongs to the tap on the lock.
  ClearPlays();
  StageTab().Click_Lock();
  EXPECT_EQ(Plays("Girl_Dame"), 1);

  // Once its first level is unlocked the cover opens.
  Data().Add_currentDATA("Stage_Unlock_List", "2_1");
  // The list changed after the tab was shown, so the covers are refreshed by hand.
  StageTab().Update_StageSet();
  EXPECT_TRUE(Find(Cover("2")).GetComponent<eng::Button>()->Interactable());
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Stages/Stage_2/Lock"));
}

TEST_F(Stages, FirstTapSelectsSecondTapWipesToTheLevels) {
  // Stage 2 has to be open before the menu is built, or its cover could not be entered by the
  // second tap.
  Data().Add_currentDATA("Stage_Unlock_List", "2_1");
  Begin();
  OpenStageTab();
  auto* stage2 = Find(std::string(kStageTab) + "/Stages/Stage_2").GetComponent<MenuStage>();
  ClearPlays();
  // Stage 1 is selected at this point, so a tap on stage 2 only moves the selection. The same call
  // on the stage already selected enters it.
  StageTab().Click_StageSet(stage2);
  h.StepFrames(1);
  EXPECT_EQ(Plays("Whoosh"), 1);
  EXPECT_EQ(CoverState("2"), "Idle");
  EXPECT_EQ(CoverState("1"), "Un");
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Levels"));

  StageTab().Click_StageSet(std::string("2"));
  EXPECT_EQ(Plays("Wiping"), 1);
  EXPECT_TRUE(ShownSelf(std::string(kStageTab) + "/Wipe"));
  // The cover takes no input while the wipe runs and takes it again once the levels show.
  EXPECT_FALSE(Find(Cover("2")).GetComponent<eng::CanvasGroup>()->Interactable());
  // The two waits bracket the switch: levels still hidden 0.55 s after the tap, shown by 0.65 s.
  h.StepSeconds(0.55f);
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Levels"));
  h.StepSeconds(0.1f);
  EXPECT_TRUE(ShownSelf(std::string(kStageTab) + "/Levels"));
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Levels/Set_1"));
  EXPECT_TRUE(ShownSelf(std::string(kStageTab) + "/Levels/Set_2"));
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Wipe"));
  EXPECT_TRUE(Find(Cover("2")).GetComponent<eng::CanvasGroup>()->Interactable());
  EXPECT_EQ(Mem().Get("Now_Stage"), "2");
  EXPECT_EQ(Find(ButtonPath("2", "1") + "/Label").GetComponent<eng::Text>()->GetText(), "1");

  // Back to the covers.
  StageTab().Active_Level(false);
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Levels"));
  EXPECT_TRUE(ShownSelf(Cover("2")));
}

// Coming back from the first clear of the last level of stage 1 (next: 2_1).
TEST_F(Stages, StageUnlockTiming) {
  // Together these entries describe the moment after the clear: 1_3 cleared, 2_1 already unlocked,
  // and both named in Mem() for the menu to act on.
  Data().Add_currentDATA("Stage_Unlock_List", "1_3", true);
  Data().Add_currentDATA("Stage_Unlock_List", "2_1", true);
  Data().Add_currentDATA("Stage_Clear_List", "1_3", true);
  Data().Set_currentDATA("Stage_ClearTime_1_3", "40");
  Mem().Set("Now_ClearStage", "1_3");
  Mem().Set("Now_UnlockStage", "2_1");
  Begin();
  OpenLevels("1");
  const std::string lock = std::string(kStageTab) + "/Stages/Stage_2/Lock";
  ClearPlays();
  h.StepSeconds(2.0f + 1.0f / 60);  // the clear routine asks for the stage unlock at 2 s
  EXPECT_FALSE(ShownSelf(std::string(kStageTab) + "/Levels"));  // back on the covers
  EXPECT_TRUE(ShownSelf(lock));
  // The cover is already open because 2_1 is in the list, yet its lock still shows: the animation
  // has to have something to take away.
  EXPECT_TRUE(Find(Cover("2")).GetComponent<eng::Button>()->Interactable());
  // Taken before the shake begins, as the reference for both position checks below. The times
  // noted from here on count from this point, not from Begin().
  const eng::Vec3 rest = Find(lock).transform().LocalPosition();

  h.StepSeconds(0.55f);
  EXPECT_EQ(Plays("Wood"), 0);
  EXPECT_EQ(Find(lock).transform().LocalPosition(), rest);
  h.StepSeconds(0.1f);  // 0.65 s: shaking
  EXPECT_EQ(Plays("Wood"), 1);
  EXPECT_NE(Find(lock).transform().LocalPosition(), rest);
  auto* image = Find(lock).GetComponent<eng::Image>();
  h.StepSeconds(0.9f);  // 1.55 s: not fading yet
  EXPECT_FLOAT_EQ(image->FrameAlpha(), 1);
  h.StepSeconds(0.3f);  // 1.85 s
  EXPECT_LT(image->FrameAlpha(), 1);
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block"));
  h.StepSeconds(0.7f);  // 2.55 s
  EXPECT_TRUE(ShownSelf(lock));
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block"));
  h.StepSeconds(0.1f);  // 2.65 s
  EXPECT_FALSE(ShownSelf(lock));
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block"));
  // Both keys go at the end of the sequence. Left in place they would still announce this clear to
  // the next menu.
  EXPECT_FALSE(Mem().Has("Now_ClearStage"));
  EXPECT_FALSE(Mem().Has("Now_UnlockStage"));
}

TEST_F(Stages, UnlockOfAStageWithoutCoverTakesTheBlockDown) {
  Begin();
  OpenStageTab();
  // Unlock_Stage() is called directly here, without the clear routine before it, so the test
  // raises the block itself.
  Tabs().Block_Screen->SetActive(true);
  Mem().Set("Now_ClearStage", "2_1");
  Mem().Set("Now_UnlockStage", "3_1");
  StageTab().Unlock_Stage("3");
  // Just past the 2.65 s by which a normal unlock has finished, so a missing cover must not hold
  // the block any longer.
  h.StepSeconds(2.7f);
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block"));
  EXPECT_FALSE(Mem().Has("Now_UnlockStage"));
}

}  // namespace
