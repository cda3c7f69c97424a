// The whole campaign in one session, as a new player plays it, by taps at screen positions and
// each level's recorded clear: from the title through every level of both stages and both
// bosses with their finish scenes, each level started from its button and each clear
// followed back to the menu, where its medals come in and the next lock (or the next stage)
// opens. It ends on the menu with every level cleared for gold and the three boss
// achievements, and a second start of the game reads it all back from the save.
//
// Stage 2 levels still to land are stepped over (tests/frontend/StageTwoLevels.h).
#include <iostream>
#include <map>

#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/services/GameServices.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/foundation/Sound_Manager.h"
#include "tests/frontend/SessionFixture.h"
#include "tests/frontend/StageTwoLevels.h"
#include "tests/support/ReadText.h"

namespace {

using eng::ui::ClickResult;
using session::kStageTab;

std::string Levels(const std::string& stage) {
  return std::string(kStageTab) + "Level_Set/Stage_" + stage + "_Levels/";
}

class Campaign : public session::Session {
 protected:
  // The stage tab showing `stage`'s levels, from wherever the menu stands: the main window,
  // the covers, or another stage's levels.
  void ShowStage(const std::string& stage) {
    const std::string first = Levels(stage) + "Level_1";
    if (Tappable("Canvas/Main_Window/Play_Btn")) {
      Tap("Canvas/Main_Window/Play_Btn");
      H().StepSeconds(1);
    }
    for (int i = 0; i < 4 && !Tappable(first); ++i) {
      for (const char* other : {"1", "2"}) {
        const std::string back = Levels(other) + "Back_Btn";
        if (Tappable(back)) {
          Tap(back);
          H().StepSeconds(0.5f);
        }
      }
      if (!Tappable(first)) {
        Tap(std::string(kStageTab) + "Stage_Set/Stage_" + stage + "/Cover");
        H().StepSeconds(1);
      }
    }
    ASSERT_TRUE(Tappable(first)) << first << ": " << eng::ui::Describe(TapResult(first));
  }
  // A level from its button (two taps, then START), its recorded clear, the clear window's
  // button; then the boss finish scene where there is one, and the menu.
  void PlayLevel(const std::string& stage, const std::string& level, const std::string& input) {
    const std::string key = stage + "_" + level;
    const std::string button = Levels(stage) + "Level_" + level;
    ShowStage(stage);
    Tap(button);
    Tap(button);
    Tap(session::kStart);
    ASSERT_TRUE(InScene(("Level_" + key).c_str())) << "still in " << Scene();
    PlayInput(input);
    // The stage's own music (the bosses change to theirs when they come in).
    auto music = [] {
      auto* sound = Sound_Manager::In();
      return sound && sound->BGM_Audio && sound->BGM_Audio->Clip() ? sound->BGM_Audio->Clip()->Name() : std::string();
    };
    EXPECT_TRUE(H().StepUntil([&] { return music() == "Stage_" + stage; }, 1)) << key << " plays " << music();
    Play_Manager* pm = Play_Manager::In();
    ASSERT_TRUE(H().StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 240)) << key;
    Stop();
    ASSERT_EQ(pm->STATE, "Clear") << key << " was not cleared by its recorded input (at " << pm->PlayTime << " s)";
    times_[key] = pm->PlayTime;
    // Started from the menu after everything before it, the level plays as it did when its
    // clear was recorded straight from the command line: the same time, to the frame.
    const std::string header = testsupport::ReadText(std::string(GOLDLEAF_TEST_DIR) + "/" + input);
    const auto at = header.find("clears the level in ");
    if (at != std::string::npos && at < header.find('\n')) {
      const float recorded = std::stof(header.substr(at + 19));
      EXPECT_NEAR(pm->PlayTime, recorded, 1.0f / 60) << key << " played from the menu";
    }
    std::cout << "[ campaign ] " << key << " cleared in " << pm->PlayTime << " s\n";
    EXPECT_EQ(Data().Get_CurrentDATA("Stage_Coin_" + key), "Gold") << key << " in " << pm->PlayTime << " s";
    Tap("HUD/ClearWindow/Clear_Btn", 10);
    if (level == "Boss") {
      ASSERT_TRUE(InScene(("Level_" + stage + "_BossFinish").c_str())) << "in " << Scene();
      ASSERT_TRUE(H().StepUntil([] {
        auto* m = eng::FindObjectOfType<BossFinish_Manager>();
        return m && m->STATE == "Kick_Ready";
      }, 6));
      TapAt({800, 450});
      ASSERT_TRUE(H().StepUntil(
          [] { return eng::FindObjectOfType<BossFinish_Manager>()->_Ani->CurrentStateName() == "Get"; }, 3));
      H().StepSeconds(0.5f);
      TapAt({800, 450});
    }
    ASSERT_TRUE(InScene("Main")) << key << ": in " << Scene();
    // The first-clear replay: medals, then the next lock or the next stage's; the menu takes
    // taps again when it is over.
    ASSERT_TRUE(H().StepUntil([&] { return !Find("Canvas/Tab/Block_Screen")->ActiveSelf(); }, 8)) << key;
    played_.push_back(key);
  }
  // A stage 2 level still to land: the unlock its clear would give, so the way goes on.
  void StepOver(const std::string& key, const std::string& next) {
    Data().Add_currentDATA("Stage_Unlock_List", next, true);
    Data().Save_CurrentData2Slot("0");
    ShowStage("1");  // away and back: the level buttons read the store when they show
    ShowStage("2");
    (void)key;
  }
  bool Locked(const std::string& stage, const std::string& level) {
    return Find(Levels(stage) + "Level_" + level + "/Lock_Panel")->ActiveSelf();
  }

  std::vector<std::string> played_;
  std::map<std::string, float> times_;
};

TEST_F(Campaign, ANewPlayerClearsBothStagesAndBothBossesForGoldAndARestartReadsItBack) {
  ToMenuAsANewPlayer();
  for (const char* level : {"1", "2", "3", "4"}) {
    PlayLevel("1", level, std::string("levels/inputs/Level_1_") + level + ".txt");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Locked("1", std::string(level) == "4" ? "Boss" : std::to_string(std::stoi(level) + 1)));
  }
  PlayLevel("1", "Boss", "bosses/inputs/Level_1_Boss.txt");
  if (HasFatalFailure()) return;
  // The cat boss opened stage 2: its cover takes taps and its first level is open.
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "2_1"));
  EXPECT_FALSE(Find(std::string(kStageTab) + "Stage_Set/Stage_2/Lock")->ActiveSelf());

  const char* next[] = {"2_2", "2_3", "2_4", "2_Boss"};
  for (int i = 0; i < 4; ++i) {
    const std::string level = session::kStageTwoLevels[i];
    const std::string key = "2_" + level;
    ShowStage("2");
    ASSERT_FALSE(Locked("2", level)) << key;
    if (!session::StageTwoLanded(key)) {
      StepOver(key, next[i]);
      continue;
    }
    PlayLevel("2", level, "levels/inputs/Level_" + key + ".txt");
    if (HasFatalFailure()) return;
  }
  ShowStage("2");
  ASSERT_FALSE(Locked("2", "Boss"));
  PlayLevel("2", "Boss", "boss2/inputs/Level_2_Boss.txt");
  if (HasFatalFailure()) return;

  // On the menu: every level played is cleared, with its gold, silver and bronze marks.
  auto everyMedalShows = [&] {
    for (const std::string& key : played_) {
      const std::string stage = key.substr(0, 1), level = key.substr(2);
      ShowStage(stage);
      for (const char* mark : {"Gold_Coin", "Silver_Coin", "Bronze_Coin"})
        EXPECT_TRUE(Find(Levels(stage) + "Level_" + level + "/Coin_Set/" + mark)->ActiveSelf()) << key << " " << mark;
      EXPECT_FALSE(Locked(stage, level)) << key;
    }
  };
  everyMedalShows();
  EXPECT_EQ(played_.size(), 10u - session::kStageTwoNotLanded.size());

  // A second start of the game: the save holds every clear, time, medal and unlock, and the
  // services the three boss achievements.
  Start();
  ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
  H().StepFrames(2);
  for (const std::string& key : played_) {
    EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Clear_List", key)) << key;
    EXPECT_EQ(Data().Get_CurrentDATA("Stage_Coin_" + key), "Gold") << key;
    EXPECT_EQ(Data().Get_CurrentDATA("Stage_ClearTime_" + key), eng::FloatToText(times_[key])) << key;
  }
  for (const char* key : {"1_2", "1_3", "1_4", "1_Boss", "2_1", "2_2", "2_3", "2_4", "2_Boss"})
    EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", key)) << key;
  EXPECT_EQ(eng::ParseInt(Data().Get_CurrentDATA("Player_Death")).value_or(0), 0);
  EXPECT_EQ(Data().Get_CurrentDATA("Player_GoldCoin").empty(), false);
  for (const char* id : {"ach_boss1_clear", "ach_boss1_no_death", "ach_boss2_clear"}) {
    const auto a = eng::GameServices::Get().Achievement(id);
    ASSERT_TRUE(a.has_value()) << id;
    EXPECT_FALSE(a->unlockedAt.empty()) << id;
  }
  everyMedalShows();
}

}  // namespace
