// Whole sessions on the real scenes, tapped by screen position: a new player from the title
// through a clear, on to the menu and into a second level with its pause menu; a game over,
// its retry and a restart from a checkpoint; and a first-clear replay cut short. After each
// step they check what a player would see and could tap, the time scale, the director's
// state and, through a second start of the game, what the save file holds.
#include <cmath>

#include "engine/core/NumberText.h"
#include "game/play/PlayUI_Manager.h"
#include "tests/frontend/SessionFixture.h"

namespace {

using eng::ui::ClickResult;
using session::kLevels1;

class Loop : public session::Session {
 protected:
  void OpenStageOne() {
    Tap("Canvas/Main_Window/Play_Btn");
    H().StepSeconds(1);  // the tab window slides in
    if (!Tappable(std::string(kLevels1) + "Level_1")) {
      Tap(std::string(session::kStageTab) + "Stage_Set/Stage_1/Cover");
      H().StepSeconds(1);  // the covers make way for the level buttons
    }
  }
  // Plays a level's recorded clear and waits for the clear window's button.
  float ClearWithRecordedJumps(const std::string& level) {
    PlayRecorded(level);
    Play_Manager* pm = Play_Manager::In();
    EXPECT_TRUE(H().StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 120));
    Stop();
    EXPECT_EQ(pm->STATE, "Clear");
    return pm->PlayTime;
  }
  eng::Vec3 GirlAt() { return Find("Girl")->transform().Position(); }
};

TEST_F(Loop, NewPlayerClearsPlaysOnToTheMenuAndFindsItAfterARestart) {
  ToMenuAsANewPlayer();
  EXPECT_EQ(Data().Get_CurrentDATA("Is_ViewOpening"), "1");
  OpenStageOne();
  EXPECT_EQ(TapResult(std::string(kLevels1) + "Level_1"), ClickResult::Clicked);
  StartLevelFromTab(1);

  const float time = ClearWithRecordedJumps("Level_1_1");
  // The run is over: the pause button no longer pauses, so the clear window plays on.
  H().StepSeconds(1);
  eng::ui::Click(*Find("HUD/Top/Pause_Btn"));
  H().StepFrames(1);
  EXPECT_EQ(eng::Time::Scale(), 1);
  EXPECT_FALSE(Find("HUD/Menu")->ActiveSelf());
  // The run-out after the goal: she runs on, on solid ground, and nothing counts against her.
  Play_Manager* pm = Play_Manager::In();
  H().StepSeconds(5);
  EXPECT_EQ(pm->STATE, "Clear");
  EXPECT_EQ(pm->HP, 3);
  EXPECT_FALSE(Find("HUD/GameOver")->ActiveSelf());
  EXPECT_EQ(eng::ParseInt(Data().Get_CurrentDATA("Player_Death")).value_or(0), 0);
  EXPECT_EQ(eng::Time::Scale(), 1);
  Tap("HUD/ClearWindow/Clear_Btn", 8);
  ASSERT_TRUE(InScene("Main"));

  // Back on the levels of stage 1: the medals come in, then the lock of level 2 opens.
  H().StepFrames(2);
  EXPECT_TRUE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
  H().StepSeconds(4.5f);
  EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
  EXPECT_FALSE(Find(std::string(kLevels1) + "Level_2/Lock_Panel")->ActiveSelf());
  EXPECT_TRUE(Find(std::string(kLevels1) + "Level_1/Coin_Set/Gold_Coin")->ActiveSelf());

  // Closing the tab leaves the main window, whose buttons work; the tab opens again.
  Tap("Canvas/Tab/Window/Box/Close_Btn");
  H().StepSeconds(1);
  EXPECT_EQ(TapResult("Canvas/Main_Window/Play_Btn"), ClickResult::Clicked);
  OpenStageOne();
  StartLevelFromTab(2);

  // Pause and resume with the HUD's button.
  Play_Manager* first = Play_Manager::In();
  ASSERT_TRUE(H().StepUntil([&] { return first->STATE == "Playing"; }, 6));
  Tap("HUD/Top/Pause_Btn");
  EXPECT_EQ(eng::Time::Scale(), 0);
  EXPECT_EQ(first->STATE, "Menu");
  Tap("HUD/Menu/Resume_Btn");
  EXPECT_EQ(eng::Time::Scale(), 1);
  EXPECT_EQ(first->STATE, "Playing");
  EXPECT_NE(TapResult("HUD/Menu/Resume_Btn"), ClickResult::Clicked);

  // Retry from the pause menu reached with the back key.
  H().PressBack();
  H().StepFrames(1);
  Tap("HUD/Menu/Retry_Btn");
  ASSERT_TRUE(H().StepUntil([&] { return Play_Manager::In() && Play_Manager::In() != first &&
                                         Play_Manager::In()->STATE == "Playing"; }, 8));
  EXPECT_EQ(Scene(), "Level_1_2");
  EXPECT_EQ(eng::Time::Scale(), 1);

  // Leaving: the question shows over the paused game; no keeps the pause, yes leaves.
  H().PressBack();
  H().StepFrames(1);
  Tap("HUD/Menu/Main_Btn");
  ASSERT_TRUE(PopupOpen());
  AnswerPopup(false);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(eng::Time::Scale(), 0);
  EXPECT_EQ(State(), "Menu");
  EXPECT_EQ(TapResult("HUD/Menu/Resume_Btn"), ClickResult::Clicked);
  // The back key answers the question no as well, and the game stays paused.
  Tap("HUD/Menu/Main_Btn");
  ASSERT_TRUE(PopupOpen());
  H().PressBack();
  H().StepFrames(1);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(eng::Time::Scale(), 0);
  EXPECT_EQ(State(), "Menu");
  Tap("HUD/Menu/Main_Btn");
  AnswerPopup(true);
  ASSERT_TRUE(InScene("Main"));
  EXPECT_EQ(eng::Time::Scale(), 1);
  H().StepSeconds(1);
  EXPECT_EQ(TapResult(std::string(kLevels1) + "Level_2"), ClickResult::Clicked);

  // A second start of the game reads it all back from the save file.
  Start();
  ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
  H().StepFrames(2);
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_ClearTime_1_1"), eng::FloatToText(time));
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "1_2"));
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Clear_List", "1_1"));
  EXPECT_EQ(eng::ParseInt(Data().Get_CurrentDATA("Player_Death")).value_or(0), 0) << "a clear is no death";
  EXPECT_EQ(Data().Get_CurrentDATA("Is_ViewOpening"), "1");
  OpenStageOne();
  EXPECT_FALSE(Find(std::string(kLevels1) + "Level_2/Lock_Panel")->ActiveSelf());
}

TEST_F(Loop, AKnockDownAfterACheckpointRetriesFromItAndEveryWayOutUnpauses) {
  ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
  H().StepFrames(2);
  OpenStageOne();
  StartLevelFromTab(1);

  // The recorded jumps until a checkpoint, then none: she runs into the next gap.
  PlayRecorded("Level_1_1");
  ASSERT_TRUE(H().StepUntil([&] { return !Mem().Get("CheckPoint").empty(); }, 60));
  const std::string passed = Mem().Get("CheckPoint");
  Stop();
  const float atCheckpoint = Play_Manager::In()->PlayTime;
  ASSERT_TRUE(H().StepUntil([&] { return State() == "End"; }, 30));
  Tap("HUD/GameOver/Retry_Btn", 3);
  // A second tap, on the leave button while the curtain closes, asks nothing.
  H().StepSeconds(0.2f);
  eng::ui::Click(*Find("HUD/GameOver/Main_Btn"));
  H().StepFrames(1);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(eng::ParseInt(Data().Get_CurrentDATA("Player_Death")).value_or(0), 1);
  ASSERT_TRUE(H().StepUntil([&] { return State() == "Playing"; }, 8));
  EXPECT_EQ(Scene(), "Level_1_1");
  EXPECT_GE(Play_Manager::In()->PlayTime, atCheckpoint) << "a retry keeps the time run";
  const eng::Vec3 checkpoint = Find(passed)->transform().Position();
  EXPECT_LT(std::fabs(GirlAt().x - checkpoint.x), 3.0f) << "she starts again at the checkpoint";

  // Knocked down again, the back key pauses; the way to the menu unpauses.
  ASSERT_TRUE(H().StepUntil([&] { return State() == "End"; }, 30));
  H().PressBack();
  H().StepSeconds(0.6f);  // the pause menu slides in, on real time
  EXPECT_EQ(State(), "Menu_End");
  EXPECT_EQ(eng::Time::Scale(), 0);
  EXPECT_EQ(TapResult("HUD/Menu/Retry_Btn"), ClickResult::Clicked) << "the pause menu shows in front of game over";
  // What the clear window's button calls, reached while paused, still brings a live menu.
  Play_Manager::In()->Go_Main();
  ASSERT_TRUE(InScene("Main"));
  EXPECT_EQ(eng::Time::Scale(), 1);
  H().StepSeconds(1.5f);
  EXPECT_EQ(TapResult(std::string(kLevels1) + "Level_1"), ClickResult::Clicked);
  EXPECT_EQ(eng::ParseInt(Data().Get_CurrentDATA("Player_Death")).value_or(0), 2);
}

TEST_F(Loop, AFirstClearReplayCutShortByTheBackKeyLeavesTheMenuUsable) {
  ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
  H().StepFrames(2);
  OpenStageOne();
  StartLevelFromTab(1);
  ClearWithRecordedJumps("Level_1_1");
  Tap("HUD/ClearWindow/Clear_Btn", 8);
  ASSERT_TRUE(InScene("Main"));
  H().StepSeconds(0.5f);
  ASSERT_TRUE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
  H().PressBack();  // the tab closes under the replay
  H().StepSeconds(1);
  EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
  EXPECT_TRUE(Mem().Get("Now_ClearStage").empty());
  EXPECT_TRUE(Mem().Get("Now_UnlockStage").empty());
  EXPECT_EQ(TapResult("Canvas/Main_Window/Play_Btn"), ClickResult::Clicked);
  OpenStageOne();
  H().StepSeconds(2.5f);
  EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf()) << "the replay does not play again";
  EXPECT_FALSE(Find(std::string(kLevels1) + "Level_2/Lock_Panel")->ActiveSelf());
  EXPECT_EQ(TapResult(std::string(kLevels1) + "Level_2"), ClickResult::Clicked);
}

}  // namespace
