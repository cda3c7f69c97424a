// Stage 2 as the menu opens it, tapped by screen position: the cat boss cleared within its
// bronze time opens stage 2 and plays the stage unlock on the covers (one slower opens
// nothing); each stage 2 level hands the level its map's medal times and opens the next by
// the same rule, and 2_4 opens the tentacle boss. The clears here are the director's own end
// of a run at a chosen time; the recorded clears are played by the campaign session.
#include <nlohmann/json.hpp>

#include "engine/core/NumberText.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/frontend/Main_Manager.h"
#include "tests/frontend/SessionFixture.h"
#include "tests/frontend/StageTwoLevels.h"
#include "tests/support/ReadText.h"

namespace {

using eng::ui::ClickResult;
using session::kStageTab;

constexpr const char* kLevels2 = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_2_Levels/";

class StageTwoMenu : public session::Session {
 protected:
  // A new player again: an empty data folder.
  void Fresh() {
    Stop();
    run.reset();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start();
  }
  void Open(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Data().Add_currentDATA("Stage_Unlock_List", key, true);
    Data().Save_CurrentData2Slot("0");
    Start();
    ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
    H().StepFrames(2);
  }
  // From the main window: the stage tab, then the stage's cover until its levels show.
  void OpenStage(const std::string& stage, const std::string& firstButton) {
    Tap("Canvas/Main_Window/Play_Btn");
    H().StepSeconds(1);
    for (int i = 0; i < 3 && !Tappable(firstButton); ++i) {
      if (Tappable(std::string(kStageTab) + "Level_Set/Stage_" + stage + "_Levels/Back_Btn")) {
        Tap(std::string(kStageTab) + "Level_Set/Stage_" + stage + "_Levels/Back_Btn");
        H().StepSeconds(0.5f);
      }
      if (!Tappable(firstButton)) {
        Tap(std::string(kStageTab) + "Stage_Set/Stage_" + stage + "/Cover");
        H().StepSeconds(1);
      }
    }
    ASSERT_TRUE(Tappable(firstButton)) << firstButton << ": " << eng::ui::Describe(TapResult(firstButton));
  }
  // The director ends the run as the goal does, at `time` seconds of play, and the clear
  // window's button is tapped.
  void ClearAt(float time) {
    Play_Manager* pm = Play_Manager::In();
    ASSERT_NE(pm, nullptr);
    ASSERT_TRUE(H().StepUntil([&] { return pm->STATE == "Playing"; }, 6));
    pm->PlayTime = time;
    pm->Clear();
    Tap("HUD/ClearWindow/Clear_Btn", 10);
  }
  void ThroughTheBossFinish() {
    ASSERT_TRUE(H().StepUntil([] {
      auto* m = eng::FindObjectOfType<BossFinish_Manager>();
      return m && m->STATE == "Kick_Ready";
    }, 6)) << "in " << Scene();
    TapAt({800, 450});
    ASSERT_TRUE(H().StepUntil(
        [] { return eng::FindObjectOfType<BossFinish_Manager>()->_Ani->CurrentStateName() == "Get"; }, 3));
    H().StepSeconds(0.5f);
    TapAt({800, 450});
    ASSERT_TRUE(InScene("Main")) << "in " << Scene();
  }
  static float Bronze(const std::string& stage, const std::string& level) {
    const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/../assets/maps/Level_" + stage + "_" + level + ".json";
    const auto map = nlohmann::json::parse(testsupport::ReadText(file));
    for (const auto& p : map["properties"])
      if (p["name"] == "ClearTime_Bronze") return p["value"].get<float>();
    ADD_FAILURE() << file << " has no bronze time";
    return 0;
  }
  bool Locked(const std::string& button) { return Find(button + "/Lock_Panel")->ActiveSelf(); }
};

// The cat boss at its bronze time exactly and just over it: only the first opens stage 2.
TEST_F(StageTwoMenu, TheCatBossWithinItsBronzeTimeOpensStageTwoWithTheUnlockOnTheCovers) {
  for (const float over : {0.0f, 0.25f}) {
    SCOPED_TRACE(over == 0 ? "at the bronze time" : "a quarter second slower");
    Fresh();
    ToMenuAsANewPlayer();
    Open({"1_1", "1_2", "1_3", "1_4", "1_Boss"});
    OpenStage("1", std::string(session::kLevels1) + "Level_1");
    const std::string boss = std::string(session::kLevels1) + "Level_Boss";
    Tap(boss);
    Tap(boss);
    EXPECT_EQ(Mem().Get("Next_Stage"), "2");
    EXPECT_EQ(Mem().Get("Next_Level"), "1");
    Tap(session::kStart);
    ASSERT_TRUE(InScene("Level_1_Boss")) << "still in " << Scene();
    ClearAt(Bronze("1", "Boss") + over);
    ASSERT_TRUE(InScene("Level_1_BossFinish")) << "in " << Scene();
    ThroughTheBossFinish();

    const std::string lock = std::string(kStageTab) + "Stage_Set/Stage_2/Lock";
    const std::string cover = std::string(kStageTab) + "Stage_Set/Stage_2/Cover";
    if (over > 0) {
      H().StepSeconds(3);
      EXPECT_FALSE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "2_1"));
      EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
      EXPECT_TRUE(Find(lock)->ActiveSelf()) << "stage 2 stays closed";
      continue;
    }
    EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "2_1"));
    // The medals come in on the boss button, then the tab goes back to the covers, where
    // stage 2's lock shakes, fades and goes; the menu takes taps again when it has gone.
    ASSERT_TRUE(H().StepUntil([&] { return Find(std::string(kStageTab) + "Level_Set")->ActiveSelf() == false; }, 4));
    EXPECT_TRUE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
    const eng::Vec3 rest = Find(lock)->transform().LocalPosition();
    bool shook = false;
    for (int i = 0; i < 60 && Find(lock)->ActiveSelf(); ++i) {
      H().StepSeconds(0.05f);
      if (Find(lock)->ActiveSelf() && Find(lock)->transform().LocalPosition() != rest) shook = true;
    }
    EXPECT_TRUE(shook);
    ASSERT_TRUE(H().StepUntil([&] { return !Find(lock)->ActiveSelf(); }, 3));
    H().StepFrames(2);
    EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
    EXPECT_TRUE(Mem().Get("Now_UnlockStage").empty());
    // Stage 2's cover picks it, then wipes to its levels: 2_1 open, the rest still shut.
    for (int i = 0; i < 2 && !Tappable(std::string(kLevels2) + "Level_1"); ++i) {
      Tap(cover);
      H().StepSeconds(1);
    }
    EXPECT_FALSE(Locked(std::string(kLevels2) + "Level_1"));
    for (const char* later : {"Level_2", "Level_3", "Level_4", "Level_Boss"})
      EXPECT_TRUE(Locked(std::string(kLevels2) + later)) << later;
  }
}

// Each stage 2 level from its button: the level gets its map's medal times and names the next
// level; where the level has landed its clear within bronze opens the next button's lock,
// and a level still to come says so and starts nothing.
TEST_F(StageTwoMenu, EachLevelStartsFromItsButtonAndOpensTheNextUpToTheBoss) {
  ToMenuAsANewPlayer();
  Open({"2_1"});
  const char* next[] = {"2", "3", "4", "Boss"};
  for (int i = 0; i < 4; ++i) {
    const std::string level = session::kStageTwoLevels[i];
    const std::string key = "2_" + level;
    SCOPED_TRACE(key);
    const std::string button = std::string(kLevels2) + "Level_" + level;
    const std::string after = std::string(kLevels2) + "Level_" + next[i];
    OpenStage("2", button);
    EXPECT_TRUE(Locked(after));
    if (!Main_Manager::LevelSceneExists("2", level)) {
      // Still to be built: the first tap says so, offers no start, and the menu stays.
      Tap(button);
      ASSERT_TRUE(PopupOpen());
      EXPECT_TRUE(eng::Log::Contains(std::string("메세지: ") + Main_Manager::kComingSoon));
      auto& popups = Brindle::Message_Manager::In()->Message_List;
      eng::Transform* ok = popups.back()->transform().Find("Message_Set/OK");
      ASSERT_NE(ok, nullptr);
      H().StepSeconds(0.6f);
      ASSERT_EQ(eng::ui::Click(ok->gameObject()), ClickResult::Clicked);
      H().StepSeconds(0.6f);
      EXPECT_FALSE(Find(std::string(kStageTab) + "StageInfo_Window")->ActiveSelf());
      // What its clear would have opened, so that the next button is checked in turn.
      Data().Add_currentDATA("Stage_Unlock_List", "2_" + std::string(next[i]), true);
      Data().Save_CurrentData2Slot("0");
      Start();
      ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
      H().StepFrames(2);
      continue;
    }
    Tap(button);
    Tap(button);
    EXPECT_EQ(Mem().Get("Next_Stage"), "2");
    EXPECT_EQ(Mem().Get("Next_Level"), next[i]);
    EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), eng::FloatToText(Bronze("2", level)))
        << "the button hands over its map's medal times";
    Tap(session::kStart);
    ASSERT_TRUE(InScene(("Level_" + key).c_str())) << "still in " << Scene();
    EXPECT_EQ(Mem().Get("Now_Stage"), "2");
    ClearAt(Bronze("2", level));
    ASSERT_TRUE(InScene("Main")) << "in " << Scene();
    // Back on stage 2's levels: the medals come in, then the next lock opens.
    ASSERT_TRUE(H().StepUntil([&] { return !Locked(after); }, 6)) << after << " stays locked";
    H().StepSeconds(0.5f);
    EXPECT_FALSE(Find("Canvas/Tab/Block_Screen")->ActiveSelf());
    EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Clear_List", key));
    EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "2_" + std::string(next[i])));
    EXPECT_EQ(TapResult(after), ClickResult::Clicked);
    Tap("Canvas/Tab/Window/Box/Close_Btn");
    H().StepSeconds(1);
  }
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "2_Boss"));
}

// A listed level whose files have all arrived should be played, not stepped over.
TEST(StageTwoLanding, NoLevelWithAllItsFilesIsLeftOnTheNotLandedList) {
  for (const std::string& key : session::kStageTwoNotLanded)
    EXPECT_FALSE(session::StageTwoFilesThere(key))
        << "Level_" << key << " has its map, scene and recorded clear: take it off kStageTwoNotLanded "
        << "(tests/frontend/StageTwoLevels.h)";
}

}  // namespace
