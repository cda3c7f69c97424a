// The tentacle boss as a player reaches it: its level button on stage 2, opened once the
// level before it is cleared, starts the fight with its own medal times; the recorded clear
// wins gold, and the clear window's button leads through the boss finish scene to the menu.
#include "engine/core/NumberText.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/bosses/Boss_2.h"
#include "tests/frontend/SessionFixture.h"

namespace {

constexpr const char* kBossButton = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_2_Levels/Level_Boss";

class BossFromTheMenu : public session::Session {
 protected:
  // The recorded clear, counted from the level's first frame (this frame).
  void PlayBossClear() { PlayInput("boss2/inputs/Level_2_Boss.txt"); }
};

TEST_F(BossFromTheMenu, ItsButtonStartsTheFightWhoseClearLeadsThroughTheFinishToTheMenu) {
  ToMenuAsANewPlayer();
  // Stage 2 played up to its boss: the boss level is open, stage 2 shows its levels.
  for (const char* key : {"2_1", "2_2", "2_3", "2_4", "2_Boss"}) Data().Add_currentDATA("Stage_Unlock_List", key, true);
  Data().Save_CurrentData2Slot("0");
  Start();
  ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
  H().StepFrames(2);
  Tap("Canvas/Main_Window/Play_Btn");
  H().StepSeconds(1);
  // The first tap on stage 2's cover picks it, the second wipes to its levels.
  for (int i = 0; i < 2 && !Tappable(kBossButton); ++i) {
    Tap(std::string(session::kStageTab) + "Stage_Set/Stage_2/Cover");
    H().StepSeconds(1);
  }
  Tap(kBossButton);
  Tap(kBossButton);
  EXPECT_EQ(Mem().Get("Now_ClearTime_Gold"), "165");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), "205");
  Tap(session::kStart);
  ASSERT_TRUE(InScene("Level_2_Boss")) << "still in " << Scene();
  EXPECT_FALSE(eng::Log::Contains(std::string("메세지: ") + "Coming soon!"));

  PlayBossClear();
  Play_Manager* pm = Play_Manager::In();
  ASSERT_TRUE(H().StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 200));
  ASSERT_EQ(pm->STATE, "Clear");
  EXPECT_EQ(pm->HP, 3);
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_Coin_2_Boss"), "Gold");
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Clear_List", "2_Boss"));
  Tap("HUD/ClearWindow/Clear_Btn", 8);
  ASSERT_TRUE(InScene("Level_2_BossFinish")) << "in " << Scene();
  // The kick, then the prize, each at a tap, and back to the menu.
  ASSERT_TRUE(H().StepUntil([] { return eng::FindObjectOfType<BossFinish_Manager>()->STATE == "Kick_Ready"; }, 3));
  TapAt({800, 450});
  ASSERT_TRUE(H().StepUntil(
      [] { return eng::FindObjectOfType<BossFinish_Manager>()->_Ani->CurrentStateName() == "Get"; }, 3));
  H().StepSeconds(0.5f);
  TapAt({800, 450});
  ASSERT_TRUE(InScene("Main")) << "in " << Scene();
}

}  // namespace
