// The cat's level played whole: the recorded clear under many seeds, on through the finish
// scene to the menu; the menu's boss button; a knock-down and the retry.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/bosses/BossFinish_Manager.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneManager.h"
#include "engine/render/FollowCamera.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Ui.h"
#include "game/foundation/Remember.h"
#include "game/persistence/Data_Manager.h"
#include "game/services/GooglePlay_Manager.h"
#include "tests/bosses/BossFixture.h"

namespace {

using nlohmann::json;

// Clear times in seconds. A limit the map does not name stays 0, and no play time can then pass
// the test's check that it is below gold.
struct Medals {
  float gold = 0, silver = 0, bronze = 0;
};

// Reads the limits from the level's own map file, so the tests compare the game with its data and
// not with numbers copied into the code.
Medals MapMedals() {
  const json map = json::parse(bosstest::ReadText((eng::Harness::DefaultAssets() / "maps/Level_1_Boss.json").string()));
  Medals m;
  for (const auto& p : map["properties"]) {
    const std::string n = p["name"];
    if (n == "ClearTime_Gold") m.gold = p["value"].get<float>();
    if (n == "ClearTime_Silver") m.silver = p["value"].get<float>();
    if (n == "ClearTime_Bronze") m.bronze = p["value"].get<float>();
  }
  return m;
}

// The action times come back as the file has them. A caller who starts the input partway through a
// session must shift them to the engine's clock first.
eng::InputScript RecordedInput() {
  const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/bosses/inputs/Level_1_Boss.txt";
  return eng::ParseInputScript(bosstest::ReadText(file), file);
}

// What the level button leaves in transient memory for the boss level.
void AsTheLevelButtonDoes(const Medals& m) {
  // The records checked after the clear carry the same pairs: the time and coin under 1_Boss, the
  // unlock under 2_1. The limits go in as text through FloatToText, the form the menu test also
  // compares.
  Remember& mem = *Remember::In();
  mem.Set("Now_Stage", "1");
  mem.Set("Now_Level", "Boss");
  mem.Set("Next_Stage", "2");
  mem.Set("Next_Level", "1");
  mem.Set("Now_ClearTime_Gold", eng::FloatToText(m.gold));
  mem.Set("Now_ClearTime_Silver", eng::FloatToText(m.silver));
  mem.Set("Now_ClearTime_Bronze", eng::FloatToText(m.bronze));
}

// Steps the game until the named scene is the active one; false if that has not happened within
// the given seconds.
bool InScene(eng::Harness& h, const std::string& name, float seconds) {
  return h.StepUntil([&] { return h.engine().Scenes().ActiveName() == name; }, seconds);
}

// A failed ASSERT leaves only this helper, not the test that called it, so the caller runs on and
// its next wait or check fails as well.
void Click(const std::string& path) {
  eng::GameObject* o = bosstest::Find(path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_EQ(eng::ui::Click(*o), eng::ui::ClickResult::Clicked) << path;
}

// Plays the recorded input from this frame on, until the clear or a knock-down.
::testing::AssertionResult PlayToTheEnd(eng::Harness& h, eng::InputScriptPlayer& player) {
  eng::InputScript script = RecordedInput();
  if (!script.Ok()) return ::testing::AssertionFailure() << script.error;
  // Script times count from 0, so each is moved to the present, less one frame so that an action
  // at 0 is already due on the first step. With the clock at 2 s and 60 frames a second, an action
  // at 0.5 s is set for about 2.483 s.
  const double start = eng::Time::UnscaledNow() - h.FrameTime();
  for (auto& a : script.actions) a.time += start;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  Play_Manager* pm = Play_Manager::In();
  // Stops on a knock-down too, so a lost run is reported at once with its play time instead of
  // after the full 180 s.
  const bool over = h.StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 180);
  // The engine was given a pointer to the caller's player, so it is taken out before any result is
  // returned; no recorded tap can then reach the clear window or the finish scene.
  h.engine().RemoveSystem(&player);
  if (!over) return ::testing::AssertionFailure() << "still " << pm->STATE << " after 180 s";
  if (pm->STATE != "Clear") return ::testing::AssertionFailure() << "knocked down after " << pm->PlayTime << " s of play";
  return ::testing::AssertionSuccess();
}

// From the clear window through the cut-scene to the menu, tapping as a player does.
void ThroughTheFinishToTheMenu(eng::Harness& h) {
  ASSERT_TRUE(h.StepUntil([] { return bosstest::Find("HUD/ClearWindow/Clear_Btn")->ActiveInHierarchy(); }, 10));
  Click("HUD/ClearWindow/Clear_Btn");
  ASSERT_TRUE(InScene(h, "Level_1_BossFinish", 5));
  // Each tap waits for the cut-scene to reach the right point: the first for the Kick_Ready state,
  // the second for the Get animation and half a second of it.
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<BossFinish_Manager>()->STATE == "Kick_Ready"; }, 3));
  bosstest::Tap(h, 800, 450);
  ASSERT_TRUE(h.StepUntil([] { return eng::FindObjectOfType<BossFinish_Manager>()->_Ani->CurrentStateName() == "Get"; }, 3));
  h.StepSeconds(0.5f);
  bosstest::Tap(h, 800, 450);
  ASSERT_TRUE(InScene(h, "Main", 5));
}

// The parameter is the harness's random seed; the recorded input is the same for every one.
class RecordedClear : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RecordedClear, ClearsWithoutAHitAndGoesOnThroughTheFinishToTheMenu) {
  eng::Harness::Options o;
  o.seed = GetParam();
  eng::Harness h(o);
  GooglePlay_Manager::In()->Login();
  const Medals medals = MapMedals();
  AsTheLevelButtonDoes(medals);
  ASSERT_TRUE(h.LoadScene("Level_1_Boss"));
  eng::InputScriptPlayer player;
  ASSERT_TRUE(PlayToTheEnd(h, player));
  Play_Manager& pm = *Play_Manager::In();
  EXPECT_EQ(pm.HP, 3) << "the recorded clear takes no hit";
  // Kept now, because the stored record, the medal and the leaderboard score are all checked
  // against this one value.
  const float time = pm.PlayTime;
  EXPECT_LT(time, medals.gold);
  h.StepFrames(3);
  Data_Manager& data = *Data_Manager::In();
  // Compared as text, so the stored time must be formatted exactly as FloatToText does it.
  EXPECT_EQ(data.Get_CurrentDATA("Stage_ClearTime_1_Boss"), eng::FloatToText(time));
  EXPECT_TRUE(data.IsContain_CurrentDATA("Stage_Unlock_List", "2_1"));
  EXPECT_EQ(data.Get_CurrentDATA("Stage_Coin_1_Boss"), "Gold");
  // In the services' own store.
  eng::GameServices& services = eng::GameServices::Get();
  EXPECT_TRUE(services.Achievement("ach_boss1_clear").has_value());
  EXPECT_TRUE(services.Achievement("ach_boss1_no_death").has_value());
  // The score is whole milliseconds with the rest cut off, not rounded: 93.4567 s gives 93456. A
  // missing score reads as 0 and fails.
  EXPECT_EQ(services.BestScore("lb_level_1_boss").value_or(0), static_cast<std::int64_t>(time * 1000.0f));
  ThroughTheFinishToTheMenu(h);
  for (const auto& line : eng::Log::Captured()) {
    // Only errors whose text has "error in" fail the test; other error lines are let through.
    if (line.level == eng::LogLevel::Error) {
      EXPECT_EQ(line.text.find("error in"), std::string::npos) << line.text;
    }
  }
}

// Range leaves out its end, so the seeds are 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, RecordedClear, ::testing::Range<std::uint32_t>(1, 21),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// The seeds above must change the fight, or twenty of them would prove nothing.
TEST(BossLoop, TheSeedChangesWhenTheCatRolls) {
  // One row for each seed, twelve samples in a row.
  std::vector<std::vector<float>> where;  // the cat's X, once a second of its free running
  for (std::uint32_t seed : {3u, 4u}) {
    eng::Harness::Options o;
    o.seed = seed;
    eng::Harness h(o);
    ASSERT_TRUE(h.LoadScene("Level_1_Boss"));
    eng::InputScript script = RecordedInput();
    eng::InputScriptPlayer player;
    player.Load(script.actions);
    h.engine().AddSystem(&player);
    h.StepSeconds(22);  // to the first phase
    BossCat* cat = bosstest::Find("Boss_Field/Cat_1")->GetComponent<BossCat>();
    where.emplace_back();
    for (int i = 0; i < 12; ++i) {
      h.StepSeconds(1);
      where.back().push_back(cat->transform().Position().x);
    }
    // The player is declared after the harness and so is destroyed before it; the engine must let
    // go of it first.
    h.engine().RemoveSystem(&player);
  }
  // The rows are compared exactly, so a single differing sample is enough.
  EXPECT_NE(where[0], where[1]) << "the cat moved alike under two seeds";
}

constexpr const char* kLevels = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_1_Levels/";

TEST(BossLoop, TheMenusBossButtonStartsTheFightAndARetryKeepsItsMusicAndCamera) {
  eng::Harness h;
  GooglePlay_Manager::In()->Login();
  // The level is unlocked before the menu loads, and the lock panel is then expected to be hidden.
  Data_Manager::In()->Add_currentDATA("Stage_Unlock_List", "1_Boss", true);
  ASSERT_TRUE(h.LoadScene("Main"));
  h.StepSeconds(1.5f);
  Click("Canvas/Main_Window/Play_Btn");
  h.StepSeconds(1);
  Click("Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Stage_Set/Stage_1/Cover");
  h.StepSeconds(0.8f);
  EXPECT_FALSE(bosstest::Find(std::string(kLevels) + "Level_Boss/Lock_Panel")->ActiveSelf());
  // The level button is clicked twice, with a pause between, before the limits are looked for in
  // memory and Start is pressed.
  Click(std::string(kLevels) + "Level_Boss");
  h.StepSeconds(0.4f);
  Click(std::string(kLevels) + "Level_Boss");
  h.StepSeconds(0.6f);
  const Medals medals = MapMedals();
  EXPECT_EQ(Remember::In()->Get("Now_ClearTime_Bronze"), eng::FloatToText(medals.bronze)) << "one source of truth";
  EXPECT_EQ(Remember::In()->Get("Now_ClearTime_Gold"), eng::FloatToText(medals.gold));
  Click("Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/StageInfo_Window/StageInfo_Box/Start_Btn");
  ASSERT_TRUE(InScene(h, "Level_1_Boss", 5));
  EXPECT_EQ(bosstest::Find("Canvas/Tab"), nullptr);

  // Into the second phase on the recorded input, then a knock-down.
  eng::InputScript script = RecordedInput();
  ASSERT_TRUE(script.Ok());
  const double start = eng::Time::UnscaledNow() - h.FrameTime();
  for (auto& a : script.actions) a.time += start;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  BossCat* cat2 = bosstest::Find("Boss_Field/Cat_2")->GetComponent<BossCat>();
  ASSERT_TRUE(h.StepUntil([&] { return cat2->IsRoutineRunning("Run_CRT"); }, 120));
  // The recording stops here, so its later jumps cannot act on the game-over window or the retry.
  h.engine().RemoveSystem(&player);
  h.StepSeconds(1);
  // Three is the full count of hearts, so one hit ends the run.
  Play_Manager::In()->Hit_Damage(3);
  h.StepFrames(2);
  EXPECT_FALSE(cat2->IsRoutineRunning("Run_CRT")) << "the knock-down stopped the cat";
  EXPECT_EQ(cat2->gameObject().GetComponent<eng::Animator>()->CurrentStateName(), "Spin");
  EXPECT_EQ(Remember::In()->Get("Play_Death"), "1");

  ASSERT_TRUE(h.StepUntil([] { return bosstest::Find("HUD/GameOver/Retry_Btn")->ActiveInHierarchy(); }, 5));
  h.StepSeconds(1);
  auto& audio = h.engine().System<eng::AudioSystem>();
  // The count is cumulative and the first fight may already have added to it, so the retry is
  // judged by a rise over this number, taken before the click.
  const int bossMusic = audio.CountPlays("Boss_1");
  Click("HUD/GameOver/Retry_Btn");
  ASSERT_TRUE(h.StepUntil([&] { return audio.CountPlays("Boss_1") > bossMusic; }, 6)) << "the retry plays the boss music";
  auto* cam = eng::FindObjectOfType<eng::FollowCamera>();
  EXPECT_FLOAT_EQ(cam->FieldOfView, 56) << "the fight's close view";
  EXPECT_FLOAT_EQ(cam->ScreenX, 0.22f);
  EXPECT_NEAR(Play_Manager::In()->_Player->transform().Position().x,
              bosstest::Find("CheckPoint_A")->transform().Position().x, 0.01f);
  // She runs on into the second phase's trigger: the fight starts again.
  BossCat* again = bosstest::Find("Boss_Field/Cat_2")->GetComponent<BossCat>();
  // Either routine proves the fight is on, as the cat may already have gone from running to an
  // attack.
  ASSERT_TRUE(
      h.StepUntil([&] { return again->IsRoutineRunning("Run_CRT") || again->IsRoutineRunning("Attack_CRT"); }, 6));
  // A clear now is no longer a clear without a death.
  Play_Manager::In()->Clear();
  h.StepFrames(3);
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_boss1_clear").has_value());
  // The death counted in Play_Death before the retry must still weigh here, though the clear
  // itself earns its own achievement.
  EXPECT_FALSE(eng::GameServices::Get().Achievement("ach_boss1_no_death").has_value());
}

}  // namespace
