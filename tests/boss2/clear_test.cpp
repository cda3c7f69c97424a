// The recorded clear of the tentacle boss, replayed under many seeds: the dice and the
// tumble draw differently each time, the same jumps clear the fight without a hit, the
// clear posts its achievement and its medal, and the clear window leads to the boss
// finish scene.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Boss2Level.h"
#include "engine/app/InputScript.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FollowCamera.h"
#include "engine/services/GameServices.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Remember.h"
#include "game/persistence/Data_Manager.h"
#include "game/services/GooglePlay_Manager.h"
#include "tests/support/ReadText.h"

namespace boss2test {
namespace {

using testsupport::ReadText;

float MapProperty(const std::string& name) {
  const auto map = nlohmann::json::parse(ReadText((eng::Harness::DefaultAssets() / "maps/Level_2_Boss.json").string()));
  for (const auto& p : map["properties"])
    if (p["name"] == name) return p["value"].get<float>();
  return 0;
}

// The fight's recorded clear: the jumps that clear it without a hit.
eng::InputScript RecordedInput() {
  const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/boss2/inputs/Level_2_Boss.txt";
  return eng::ParseInputScript(ReadText(file), file);
}

class RecordedClear : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RecordedClear, ClearsWithoutAHitForGoldAndLeadsToTheFinishScene) {
  eng::Harness h(Seeded(GetParam()));
  Remember& mem = *Remember::In();
  // What the menu's level start leaves for a boss level.
  mem.Set("Now_Stage", "2");
  mem.Set("Now_Level", "Boss");
  mem.Set("Now_ClearTime_Gold", eng::FloatToText(MapProperty("ClearTime_Gold")));
  mem.Set("Now_ClearTime_Silver", eng::FloatToText(MapProperty("ClearTime_Silver")));
  mem.Set("Now_ClearTime_Bronze", eng::FloatToText(MapProperty("ClearTime_Bronze")));
  GooglePlay_Manager::In()->Login();

  eng::InputScript script = RecordedInput();
  ASSERT_TRUE(script.Ok()) << script.error;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  ASSERT_TRUE(h.LoadScene("Level_2_Boss"));
  Play_Manager* pm = Play_Manager::In();
  int lowest = 3;
  const bool over = h.StepUntil(
      [&] {
        lowest = std::min(lowest, pm->HP);
        return pm->STATE == "Clear" || pm->STATE == "End";
      },
      240);
  h.engine().RemoveSystem(&player);
  ASSERT_TRUE(over) << "still " << pm->STATE;
  ASSERT_EQ(pm->STATE, "Clear") << "knocked down after " << pm->PlayTime << " s";
  EXPECT_EQ(lowest, 3) << "a hit during the run";
  EXPECT_LT(pm->PlayTime, MapProperty("ClearTime_Gold"));
  h.StepFrames(3);
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_boss2_clear").has_value());
  EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Stage_Coin_2_Boss"), "Gold");

  pm->Go_Main();
  h.StepSeconds(3);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Level_2_BossFinish");
  for (const auto& line : eng::Log::Captured()) {
    if (line.level == eng::LogLevel::Error) {
      EXPECT_EQ(line.text.find("error in"), std::string::npos) << line.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordedClear, ::testing::Range<std::uint32_t>(1, 21));

}  // namespace
}  // namespace boss2test

namespace boss2test {
namespace {

// Knocked down in the arena, she starts again at the checkpoint before it, to the fight's
// music and wide view, and the arena begins anew when she reaches it.
TEST(Retry, AKnockDownInTheArenaResumesAtItsCheckPointWithTheFightsMusicAndView) {
  eng::Harness h;
  eng::InputScript script = RecordedInput();
  ASSERT_TRUE(script.Ok()) << script.error;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  ASSERT_TRUE(h.LoadScene("Level_2_Boss"));
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Phase_3_CRT"); }, 120));
  h.engine().RemoveSystem(&player);
  Play_Manager::In()->Hit_Damage(3);
  h.StepSeconds(1);
  PlayUI_Manager::In()->Click_Re();
  ASSERT_TRUE(h.StepUntil([] { return Play_Manager::In() && Play_Manager::In()->STATE == "Playing"; }, 10));
  EXPECT_NEAR(Play_Manager::In()->Ctrl()->transform().Position().x, 615, 0.5f);
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CheckPoint_Arena");
  // The fight's framing, not the arena's: the checkpoint is before the arena.
  EXPECT_NEAR(eng::FindObjectOfType<eng::FollowCamera>()->FieldOfView, 56, 0.01f);
  EXPECT_NEAR(eng::FindObjectOfType<eng::FollowCamera>()->ScreenY, 0.57f, 0.001f);
  EXPECT_GE(h.engine().System<eng::AudioSystem>().CountPlays("Boss_2"), 2);
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Phase_3_CRT"); }, 10));
  EXPECT_FALSE(eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Phase_1_CRT"));
}

}  // namespace
}  // namespace boss2test

namespace boss2test {
namespace {

// Knocked down in the chase, she starts again just after the entrance: no second entrance, the
// boss takes off again as she runs on.
TEST(Retry, AKnockDownInTheChaseResumesAfterTheEntranceWithoutPlayingItAgain) {
  eng::Harness h;
  ASSERT_TRUE(h.LoadScene("Level_2_Boss"));
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Phase_1_CRT"); }, 30));
  Play_Manager::In()->Hit_Damage(3);
  h.StepSeconds(1);
  PlayUI_Manager::In()->Click_Re();
  ASSERT_TRUE(h.StepUntil([] { return Play_Manager::In() && Play_Manager::In()->STATE == "Playing"; }, 10));
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CheckPoint_Start");
  EXPECT_NEAR(Play_Manager::In()->Ctrl()->transform().Position().x, 22, 0.5f);
  const int laughs = h.engine().System<eng::AudioSystem>().CountPlays("Girl_Laugh");
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Phase_1_CRT"); }, 3));
  EXPECT_FALSE(eng::FindObjectOfType<Boss_2>()->IsRoutineRunning("Intro_CRT"));
  h.StepSeconds(2);
  EXPECT_EQ(h.engine().System<eng::AudioSystem>().CountPlays("Girl_Laugh"), laughs);
  EXPECT_GT(eng::FindObjectOfType<Boss_2>()->transform().Position().y, 15) << "hovering";
}

}  // namespace
}  // namespace boss2test

namespace boss2test {
namespace {

// The arena is no stroll: the same run without its jumps in the arena takes hits.
TEST(RecordedClearNeedsItsJumps, WithoutTheArenasJumpsSheIsHit) {
  eng::Harness h;
  eng::InputScript script = RecordedInput();
  ASSERT_TRUE(script.Ok()) << script.error;
  const size_t all = script.actions.size();
  std::erase_if(script.actions, [](const eng::InputAction& a) { return a.time > 100; });
  ASSERT_LT(script.actions.size(), all);
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  ASSERT_TRUE(h.LoadScene("Level_2_Boss"));
  Play_Manager* pm = Play_Manager::In();
  h.StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 200);
  h.engine().RemoveSystem(&player);
  EXPECT_LT(pm->HP, 3);
}

}  // namespace
}  // namespace boss2test

namespace boss2test {
namespace {

// A missed jump over the last gaps costs one heart and puts her back at the checkpoint after
// the taunts, from where she runs on.
TEST(Falls, AMissedGapCostsAHeartAndPutsHerBackAtTheCheckPointBeforeIt) {
  eng::Harness h;
  eng::InputScript script = RecordedInput();
  ASSERT_TRUE(script.Ok()) << script.error;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  ASSERT_TRUE(h.LoadScene("Level_2_Boss"));
  auto x = [] { return Play_Manager::In()->Ctrl()->transform().Position().x; };
  ASSERT_TRUE(h.StepUntil([&] { return x() > 500; }, 120));
  h.engine().RemoveSystem(&player);  // no jump over the gap at 530
  ASSERT_TRUE(h.StepUntil([] { return Play_Manager::In()->HP < 3; }, 10));
  h.StepFrames(2);
  EXPECT_EQ(Play_Manager::In()->HP, 2);
  EXPECT_EQ(Play_Manager::In()->STATE, "Playing");
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CheckPoint_Gaps");
  EXPECT_NEAR(x(), 492, 1.0f);
}

}  // namespace
}  // namespace boss2test
