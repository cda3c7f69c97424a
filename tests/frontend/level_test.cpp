// Level buttons, their medals and the level info window; the first-clear replay.
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using fronttest::Menu;

class Levels : public Menu {
 protected:
  void Unlock(const std::string& key) { Data().Add_currentDATA("Stage_Unlock_List", key, true); }
  // A medal needs both the entry in the clear list and the time, so both are written, along with
  // the unlock that lets the button show as open. Call it before Begin or before the levels are
  // opened, since the buttons read the store when they are shown.
  void Clear(const std::string& key, const std::string& time) {
    Unlock(key);
    Data().Add_currentDATA("Stage_Clear_List", key, true);
    Data().Set_currentDATA("Stage_ClearTime_" + key, time);
  }
  struct Marks {
    bool gold, silver, bronze;
  };
  // Reads each medal's own flag, so the result does not depend on whether the Coins group above
  // them is shown. Stage 1 only.
  Marks ButtonMarks(const std::string& level) {
    const std::string p = ButtonPath("1", level) + "/Coins/";
    return {ShownSelf(p + "Gold"), ShownSelf(p + "Silver"), ShownSelf(p + "Bronze")};
  }
};

TEST_F(Levels, MedalRuleOnButtonsAndInTheInfoWindow) {
  // The times sit on both sides of the limits 15, 30 and 60. A time equal to a limit misses that
  // medal: 15 is not below 15 but is below 30 and 60, so it gives silver and bronze; 60 gives
  // none.
  struct Case {
    const char* time;
    bool gold, silver, bronze;
  } cases[] = {{"14.9", true, true, true}, {"15", false, true, true}, {"29.99", false, true, true},
               {"30", false, false, true}, {"59.9", false, false, true}, {"60", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Each round starts from an empty store, so neither the time nor the list entries of the round
    // before can affect the result. Begin then builds the menu afresh on it.
    Data().Current_Savedata.Clear();
    Clear("1_1", c.time);
    Begin();
    OpenLevels("1");
    const Marks m = ButtonMarks("1");
    EXPECT_EQ(m.gold, c.gold);
    EXPECT_EQ(m.silver, c.silver);
    EXPECT_EQ(m.bronze, c.bronze);
    EXPECT_FALSE(ShownSelf(ButtonPath("1", "1") + "/Lock"));

    // A tap would have stored the level number; the window is opened directly here, so it has to
    // be set by hand.
    Mem().Set("Now_Level", "1");
    Info().Active_Window(&Button("1", "1"));
    const std::string box = std::string(fronttest::kStageTab) + "/Info/Box/";
    EXPECT_EQ(ShownSelf(box + "Gold"), c.gold);
    EXPECT_EQ(ShownSelf(box + "Silver"), c.silver);
    EXPECT_EQ(ShownSelf(box + "Bronze"), c.bronze);
  }
}

TEST_F(Levels, UnlockedButNotClearedShowsNoMedalAndLockedLeafShows) {
  Unlock("1_1");
  Data().Set_currentDATA("Stage_ClearTime_1_1", "10");  // a time without the clear itself
  Data().Set_currentDATA("Stage_GoldLeaf_1_3", "1");     // leaf of a level still locked
  Begin();
  OpenLevels("1");
  EXPECT_FALSE(ShownSelf(ButtonPath("1", "1") + "/Lock"));
  // 10 seconds is under all three limits, so a medal here would mean that the time was used
  // without asking the clear list.
  EXPECT_FALSE(ShownSelf(ButtonPath("1", "1") + "/Coins/Gold"));
  EXPECT_FALSE(ShownSelf(ButtonPath("1", "1") + "/Coins/Bronze"));
  EXPECT_TRUE(ShownSelf(ButtonPath("1", "3") + "/Lock"));
  // The leaf follows its own key and shows even under a lock.
  EXPECT_TRUE(ShownSelf(ButtonPath("1", "3") + "/Leaf"));
  EXPECT_EQ(Find(ButtonPath("1", "2") + "/Label").GetComponent<eng::Text>()->GetText(), "2");
}

TEST_F(Levels, EmptyStoreKeepsTheSceneLook) {
  // Begin has to come before the store is emptied, because on an empty store it writes the level
  // lists itself and the buttons would then have data to read.
  Begin();
  Data().Current_Savedata.Clear();  // nothing at all, not even the lists
  OpenLevels("1");
  EXPECT_TRUE(ShownSelf(ButtonPath("1", "1") + "/Lock"));  // as built in the scene
  EXPECT_EQ(Find(ButtonPath("1", "1") + "/Label").GetComponent<eng::Text>()->GetText(), "1");
}

TEST_F(Levels, TapsSelectThenOpenTheInfoWindow) {
  Begin();
  OpenLevels("1");
  ClearPlays();
  StageLevel& one = Button("1", "1");
  eng::GameObject& oneObj = Find(ButtonPath("1", "1"));
  one.Select_Level(&oneObj);
  EXPECT_EQ(Plays("Whip_5"), 1);
  EXPECT_TRUE(one.IsSelected);
  h.StepFrames(1);
  EXPECT_EQ(oneObj.GetComponent<eng::Animator>()->CurrentStateName(), "Selected");
  EXPECT_FALSE(Shown(std::string(fronttest::kStageTab) + "/Info"));

  // A locked button only complains; the selection stays.
  StageLevel& two = Button("1", "2");
  // The lock is tested before the selection is touched: the locked button plays its own sound, and
  // level 1 keeps its selection, so the next tap on it still counts as the second.
  two.Select_Level(&Find(ButtonPath("1", "2")));
  EXPECT_EQ(Plays("Girl_Dame"), 1);
  EXPECT_TRUE(one.IsSelected);
  EXPECT_FALSE(two.IsSelected);

  // Second tap on the selected button: it opens the window instead of selecting again, which is
  // why the count of Whip_5 stays at 1. The same tap fills Remember with the level, its three
  // medal times and the level that follows.
  one.Select_Level(&oneObj);
  EXPECT_EQ(Plays("Whip_5"), 1);
  EXPECT_TRUE(Shown(std::string(fronttest::kStageTab) + "/Info"));
  EXPECT_EQ(Mem().Get("Now_Level"), "1");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), "60");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Silver"), "30");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Gold"), "15");
  EXPECT_EQ(Mem().Get("Next_Stage"), "1");
  EXPECT_EQ(Mem().Get("Next_Level"), "2");
  // The limits are shown as minutes and seconds, so 60 becomes 01:00 and 15 becomes 00:15.
  EXPECT_EQ(InfoText("Bronze_T"), "01:00");
  EXPECT_EQ(InfoText("Silver_T"), "00:30");
  EXPECT_EQ(InfoText("Gold_T"), "00:15");

  // Hiding the set clears the selection.
  Find(std::string(fronttest::kStageTab) + "/Levels/Set_1").SetActive(false);
  EXPECT_FALSE(one.IsSelected);
}

TEST_F(Levels, InfoWindowForAGoldLevelThenALevelWithoutTime) {
  Clear("1_1", "83.456");
  Data().Set_currentDATA("Stage_GoldLeaf_1_1", "1");
  Unlock("1_2");
  Begin();
  OpenLevels("1");
  // Raised from 15 so that the slow time still earns gold: 83.456 is below 90. The window takes
  // the limits from the button it is given, so the change shows without a reload.
  Button("1", "1").Gold_ClearTime = 90;
  Mem().Set("Now_Level", "1");
  Info().Active_Window(&Button("1", "1"));
  const std::string box = std::string(fronttest::kStageTab) + "/Info/Box/";
  // Minutes, seconds and hundredths: 83.456 is 1 minute, 23 seconds and 0.456, and the last part
  // is cut to 45, not rounded to 46.
  EXPECT_EQ(InfoText("Time"), "01:23:45");
  EXPECT_TRUE(ShownSelf(box + "Gold"));
  EXPECT_TRUE(ShownSelf(box + "Leaf"));
  EXPECT_FALSE(ShownSelf(box + "LeafBG"));

  // The window is not closed in between, so every mark left from level 1 has to be taken back by
  // the refresh itself. LeafBG is the counterpart of Leaf: one is shown when the other is not.
  Mem().Set("Now_Level", "2");
  Info().Active_Window(&Button("1", "2"));
  EXPECT_EQ(InfoText("Time"), "??:??:??");
  EXPECT_FALSE(ShownSelf(box + "Gold"));
  EXPECT_FALSE(ShownSelf(box + "Silver"));
  EXPECT_FALSE(ShownSelf(box + "Bronze"));
  EXPECT_FALSE(ShownSelf(box + "Leaf"));
  EXPECT_TRUE(ShownSelf(box + "LeafBG"));

  // A stored 0 or a broken number reads as no time.
  for (const char* bad : {"0", "abc"}) {
    // Update_StageInfo is called alone here: it redraws the contents of a window that is already
    // open.
    Data().Set_currentDATA("Stage_ClearTime_1_2", bad);
    Info().Update_StageInfo(&Button("1", "2"));
    EXPECT_EQ(InfoText("Time"), "??:??:??") << bad;
  }
}

TEST_F(Levels, InfoWindowSlidesInAndCloses) {
  Unlock("1_1");
  Begin();
  OpenLevels("1");
  Mem().Set("Now_Level", "1");
  Info().Active_Window(&Button("1", "1"));
  auto* box = Find(std::string(fronttest::kStageTab) + "/Info/Box").GetComponent<eng::RectTransform>();
  auto* board = Find(std::string(fronttest::kStageTab) + "/Info/Board").GetComponent<eng::RectTransform>();
  // Long enough for box and board to come to rest; the positions below are their resting places.
  h.StepSeconds(0.75f);
  EXPECT_NEAR(box->AnchoredPosition().y, -300, 0.01);
  EXPECT_NEAR(board->AnchoredPosition().y, -244, 0.01);
  EXPECT_NEAR(board->AnchoredPosition().x, 522, 0.01);
  Info().Close_Window();
  // Closing starts the slide out, and the window stays active until that is over. Code that needs
  // it gone has to wait about half a second.
  EXPECT_TRUE(Shown(std::string(fronttest::kStageTab) + "/Info"));
  h.StepSeconds(0.55f);
  EXPECT_FALSE(ShownSelf(std::string(fronttest::kStageTab) + "/Info"));
  EXPECT_FALSE(ShownSelf(std::string(fronttest::kStageTab) + "/Info/Box"));
}

// Coming back from the first clear of 1_1 in 14 s: the medals come in, then the lock of 1_2 opens.
TEST_F(Levels, FirstClearEffectThenTheNextLockOpens) {
  // The state a first clear leaves behind: 1_2 is already unlocked in the store, and the two Now_
  // keys ask for the replay. Because of them the button goes on showing its lock until the replay
  // opens it.
  Clear("1_1", "14");
  Unlock("1_2");
  Mem().Set("Now_ClearStage", "1_1");
  Mem().Set("Now_UnlockStage", "1_2");
  Begin();
  OpenLevels("1");
  const std::string one = ButtonPath("1", "1"), two = ButtonPath("1", "2");
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block"));
  EXPECT_FALSE(ShownSelf(one + "/Coins"));
  EXPECT_TRUE(ShownSelf(two + "/Lock"));  // the new level waits for its lock opening
  ClearPlays();

  // First step of the replay, one second in: the medals and the effect appear together. 14 is
  // below 15, so the effect carries the gold picture.
  h.StepSeconds(1.02f);
  EXPECT_TRUE(ShownSelf(one + "/Coins"));
  EXPECT_TRUE(ShownSelf(std::string(fronttest::kStageTab) + "/ClearFx"));
  EXPECT_EQ(Plays("Woosh_Heavy"), 1);
  EXPECT_EQ(Find(std::string(fronttest::kStageTab) + "/ClearFx/Sprite").GetComponent<eng::Image>()->Sprite(),
            "art/menu/medal_gold");

  // Two seconds in: the lock's animation has only begun, so the lock is still shown and the screen
  // still blocked.
  h.StepSeconds(1.0f);
  EXPECT_EQ(Find(two).GetComponent<eng::Animator>()->CurrentStateName(), "Open");
  EXPECT_EQ(Plays("Wood"), 1);
  EXPECT_TRUE(ShownSelf(two + "/Lock"));
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block"));

  // About four seconds in, all is over. Removing both keys is part of the ending; if they stayed,
  // the next refresh would play the replay again.
  h.StepSeconds(2.0f);
  EXPECT_FALSE(ShownSelf(two + "/Lock"));
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block"));
  EXPECT_FALSE(Mem().Has("Now_ClearStage"));
  EXPECT_FALSE(Mem().Has("Now_UnlockStage"));

  // The next refresh shows the new level open, without replaying anything.
  ClearPlays();
  StageTab().Active_Level(true);
  h.StepSeconds(2.5f);
  EXPECT_FALSE(ShownSelf(two + "/Lock"));
  EXPECT_EQ(Plays("Woosh_Heavy"), 0);
}

TEST_F(Levels, SilverClearShowsTheSilverMedalInTheEffect) {
  // 20 is not below 15 but is below 30, so silver is the best medal earned and the effect shows
  // that one.
  Clear("1_1", "20");
  Unlock("1_2");
  Mem().Set("Now_ClearStage", "1_1");
  Mem().Set("Now_UnlockStage", "1_2");
  Begin();
  OpenLevels("1");
  h.StepSeconds(1.02f);
  EXPECT_EQ(Find(std::string(fronttest::kStageTab) + "/ClearFx/Sprite").GetComponent<eng::Image>()->Sprite(),
            "art/menu/medal_silver");
}

TEST_F(Levels, ClearWhoseNextLevelHasNoButtonStillEndsTheReplay) {
  Clear("1_1", "14");
  Unlock("1_9");
  Mem().Set("Now_ClearStage", "1_1");
  Mem().Set("Now_UnlockStage", "1_9");
  Begin();
  OpenLevels("1");
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block"));
  // With no button to animate, the replay ends after about two seconds instead of four. It still
  // has to lift the block and remove the keys, or the menu would stay locked.
  h.StepSeconds(2.1f);
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block"));
  EXPECT_FALSE(Mem().Has("Now_ClearStage"));
  EXPECT_FALSE(Mem().Has("Now_UnlockStage"));
}

TEST(MedalRule, StrictAndIndependent) {
  const Medals m = MedalsFor(15.0f, 15, 30, 60);
  EXPECT_FALSE(m.gold);
  EXPECT_TRUE(m.silver);
  EXPECT_TRUE(m.bronze);
  // Thresholds out of order are each tested on their own.
  const Medals odd = MedalsFor(20.0f, 25, 10, 60);
  // 20 is below 25 and below 60 but not below 10, so gold comes without silver. A chain that gave
  // silver along with gold would fail here.
  EXPECT_TRUE(odd.gold);
  EXPECT_FALSE(odd.silver);
  EXPECT_TRUE(odd.bronze);
}

}  // namespace
