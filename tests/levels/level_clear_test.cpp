// Each stage 1 level, replayed from its recorded input with the medal thresholds of its map
// set in transient memory as the level button sets them: the run clears, the best time is
// stored, the next level unlocks, the gold medal is won and the save file holds it all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/Remember.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"
#include "game/persistence/Store.h"
#include "game/play/Play_Manager.h"

namespace {

using nlohmann::json;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Medals {
  float gold = 0, silver = 0, bronze = 0;
};

Medals MedalsOf(const std::string& level) {
  const json map = json::parse(ReadText((eng::Harness::DefaultAssets() / ("maps/" + level + ".json")).string()));
  Medals m;
  for (const auto& p : map["properties"]) {
    const std::string n = p["name"];
    if (n == "ClearTime_Gold") m.gold = p["value"].get<float>();
    if (n == "ClearTime_Silver") m.silver = p["value"].get<float>();
    if (n == "ClearTime_Bronze") m.bronze = p["value"].get<float>();
  }
  return m;
}

struct LevelCase {
  const char* level;
  const char* key;   // "1_1"
  const char* next;  // the level it unlocks
};

class LevelClear : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelClear, RecordedInputClearsForGoldAndIsSaved) {
  const LevelCase& c = GetParam();
  const Medals medals = MedalsOf(c.level);
  ASSERT_GT(medals.gold, 0);
  ASSERT_LT(medals.gold, medals.silver);
  ASSERT_LT(medals.silver, medals.bronze);

  eng::Harness h;
  // What the level button leaves in transient memory before the level starts.
  Remember& mem = *Remember::In();
  const std::string key = c.key, next = c.next;
  mem.Set("Now_Stage", key.substr(0, 1));
  mem.Set("Now_Level", key.substr(2));
  mem.Set("Next_Stage", next.substr(0, 1));
  mem.Set("Next_Level", next.substr(2));
  mem.Set("Now_ClearTime_Gold", eng::FloatToText(medals.gold));
  mem.Set("Now_ClearTime_Silver", eng::FloatToText(medals.silver));
  mem.Set("Now_ClearTime_Bronze", eng::FloatToText(medals.bronze));

  const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/levels/inputs/" + c.level + ".txt";
  eng::InputScript script = eng::ParseInputScript(ReadText(file), file);
  ASSERT_TRUE(script.Ok()) << script.error;
  ASSERT_GT(script.actions.size(), 5u) << file;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);

  ASSERT_TRUE(h.LoadScene(c.level));
  Play_Manager* pm = Play_Manager::In();
  ASSERT_NE(pm, nullptr);
  const bool cleared = h.StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 120);
  ASSERT_TRUE(cleared) << c.level << " still " << pm->STATE << " after 120 s";
  ASSERT_EQ(pm->STATE, "Clear") << c.level << ": knocked down after " << pm->PlayTime << " s of play"
                                 << (player.Done() ? "" : ", with jumps left in the input");
  const float time = pm->PlayTime;
  // Printed so a change that should not alter play can be checked against the last clear.
  std::printf("%s cleared in %s s (%.9g)\n", c.level, eng::FloatToText(time).c_str(), time);
  EXPECT_LT(time, medals.gold);
  EXPECT_GE(time, 30.0f) << "a level takes a good player 30 to 90 s";
  h.StepFrames(3);  // the clear's bookkeeping runs after the frame of the clear
  h.engine().RemoveSystem(&player);

  Data_Manager& data = *Data_Manager::In();
  EXPECT_EQ(data.Get_CurrentDATA("Stage_ClearTime_" + key), eng::FloatToText(time));
  EXPECT_TRUE(data.IsContain_CurrentDATA("Stage_Clear_List", key));
  EXPECT_TRUE(data.IsContain_CurrentDATA("Stage_Unlock_List", next));
  EXPECT_EQ(data.Get_CurrentDATA("Stage_Coin_" + key), "Gold");
  EXPECT_EQ(mem.Get("Now_ClearStage"), key);
  EXPECT_EQ(mem.Get("Now_UnlockStage"), next);

  // The save file, read back as the game reads it.
  File_Manager* files = File_Manager::In();
  ASSERT_NE(files, nullptr);
  std::optional<Store> saved = files->Load_File<Store>("goldleaf_0");
  ASSERT_TRUE(saved.has_value());
  const Store::List* best = saved->Find("Stage_ClearTime_" + key);
  ASSERT_NE(best, nullptr);
  ASSERT_EQ(best->size(), 1u);
  EXPECT_EQ(best->front(), eng::FloatToText(time));
  const Store::List* unlocked = saved->Find("Stage_Unlock_List");
  ASSERT_NE(unlocked, nullptr);
  EXPECT_NE(std::find(unlocked->begin(), unlocked->end(), next), unlocked->end());
  const Store::List* coin = saved->Find("Stage_Coin_" + key);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->front(), "Gold");

  for (const auto& line : eng::Log::Captured()) {
    if (line.level == eng::LogLevel::Error) {
      EXPECT_EQ(line.text.find("error in"), std::string::npos) << line.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stage1, LevelClear,
                         ::testing::Values(LevelCase{"Level_1_1", "1_1", "1_2"}, LevelCase{"Level_1_2", "1_2", "1_3"},
                                           LevelCase{"Level_1_3", "1_3", "1_4"}, LevelCase{"Level_1_4", "1_4", "1_Boss"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
