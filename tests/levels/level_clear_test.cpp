// Each run level, replayed from its recorded input with the medal thresholds of its
// level button in the menu set in transient memory as the button sets them: the run clears,
// the best time is stored, the next level unlocks, the gold medal is won and the save file
// holds it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FollowCamera.h"
#include "game/foundation/Remember.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"
#include "game/persistence/Store.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/pickups/Banana.h"
#include "game/level/scenery/CloudSystem.h"
#include "game/play/CameraFocus.h"
#include "game/play/Play_Manager.h"
#include "tests/support/ReadText.h"

namespace {

using nlohmann::json;

using testsupport::ReadText;

struct Medals {
  float gold = 0, silver = 0, bronze = 0;
};

// The map's width in world units (one tile is one unit).
float MapWidth(const std::string& level) {
  const json map = json::parse(ReadText((eng::Harness::DefaultAssets() / ("maps/" + level + ".json")).string()));
  return map["width"].get<float>() * map["tilewidth"].get<float>() / 100.0f;
}

// The thresholds of the menu's level button for `key` ("1_2"): the one place they are set.
void FindMedals(const json& node, const std::string& stage, const std::string& level, Medals& m) {
  if (node.is_object()) {
    if (node.value("type", "") == "StageLevel" && node.value("LevelName", "") == level) {
      // The button's stage is its `_Stage` path: ".../Stage_Set/Stage_1".
      const std::string st = node.value("_Stage", "");
      if (st.size() > stage.size() && st.compare(st.size() - stage.size() - 1, std::string::npos, "_" + stage) == 0) {
        m.gold = node["Gold_ClearTime"].get<float>();
        m.silver = node["Silver_ClearTime"].get<float>();
        m.bronze = node["Bronze_ClearTime"].get<float>();
      }
    }
    for (const auto& [k, v] : node.items()) FindMedals(v, stage, level, m);
  } else if (node.is_array()) {
    for (const auto& v : node) FindMedals(v, stage, level, m);
  }
}

Medals MedalsOf(const std::string& key) {
  const json menu = json::parse(ReadText((eng::Harness::DefaultAssets() / "scenes/Main.json").string()));
  Medals m;
  FindMedals(menu, key.substr(0, key.find('_')), key.substr(key.find('_') + 1), m);
  return m;
}

// The names of the map's checkpoints, in the order she meets them.
std::vector<std::string> CheckpointsOf(const std::string& level) {
  const json map = json::parse(ReadText((eng::Harness::DefaultAssets() / ("maps/" + level + ".json")).string()));
  std::vector<std::pair<float, std::string>> found;
  for (const auto& layer : map["layers"])
    if (layer.contains("objects"))
      for (const auto& o : layer["objects"])
        if (o.value("type", "") == "Level/CheckPoint") found.emplace_back(o["x"].get<float>(), o["name"].get<std::string>());
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& [x, name] : found) names.push_back(name);
  return names;
}

// Starts the level from its beginning, as the menu's button does, and waits for the run.
Play_Manager* StartLevel(eng::Harness& h, const std::string& level, const std::string& key) {
  Remember& mem = *Remember::In();
  mem.Set("Now_Stage", key.substr(0, 1));
  mem.Set("Now_Level", key.substr(2));
  if (!h.LoadScene(level)) return nullptr;
  Play_Manager* pm = Play_Manager::In();
  if (!pm || !h.StepUntil([&] { return pm->STATE == "Playing"; }, 6)) return nullptr;
  return pm;
}

// The key is one character for the stage, an underscore and the level. The test cuts it at fixed
// positions, so "1_Boss" gives "1" and "Boss", while a stage of two digits would be cut wrongly.
struct LevelCase {
  const char* level;
  const char* key;   // "1_1"
  const char* next;  // the level it unlocks
};

class LevelClear : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelClear, RecordedInputClearsForGoldAndIsSaved) {
  const LevelCase& c = GetParam();
  const Medals medals = MedalsOf(c.key);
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
  // Every frame: the view's lower edge, on the ground's plane, never below the ground's
  // bottom (y 0): a pit shows its walls, and a fall reads as a fall.
  eng::FollowCamera* follow = pm->_VirtualCamera.Get();
  ASSERT_NE(follow, nullptr);
  float lowest = 1e9f, lowestAt = 0;
  // The screen changes shape every second (16:9, 4:3, 19.5:9): on every frame the view stays
  // inside the map's ends and above the ground's bottom, and shows the ground she last stood on.
  const float mapWidth = MapWidth(c.level);
  const eng::Vec2 shapes[] = {{1600, 900}, {1200, 900}, {1950, 900}};
  eng::Vec2& screen = eng::Engine::Current().GetPlatform().screenSize;
  const eng::Vec2 screenBefore = screen;
  const CameraFocus* focus = eng::FindObjectOfType<CameraFocus>();
  ASSERT_NE(focus, nullptr);
  int frame = 0;
  std::string viewFault;
  // Clouds never jump while in view (a recycled cloud must go from out of view to out of
  // view), and the rain's sheets, where there is rain, always cover the view.
  std::vector<eng::GameObject*> clouds;
  if (const CloudSystem* cs = eng::FindObjectOfType<CloudSystem>()) {
    if (eng::GameObject* big = cs->Cloud_Big.Get()) clouds.push_back(big);
    for (const auto& h : cs->Cloud_List)
      if (eng::GameObject* o = h.Get()) clouds.push_back(o);
  }
  std::vector<float> cloudX;
  for (eng::GameObject* o : clouds) cloudX.push_back(o->transform().Position().x);
  eng::GameObject* camObject = eng::FindObject("Camera");
  eng::Transform* rainAt = camObject ? camObject->transform().Find("Rain") : nullptr;
  eng::GameObject* rain = rainAt ? &rainAt->gameObject() : nullptr;
  if (std::string(c.level) == "Level_1_3") {
    EXPECT_NE(rain, nullptr) << "it rains in Level_1_3";
  }
  // The companion runs alongside her: frames of play with it near her (within 6 units).
  eng::GameObject* girl = eng::FindObject("Girl");
  eng::GameObject* companion = eng::FindObject("Companion");
  ASSERT_NE(girl, nullptr);
  ASSERT_NE(companion, nullptr);
  int played = 0, alongside = 0;
  const bool cleared = h.StepUntil(
      [&] {
        if (pm->STATE == "Playing") {
          ++played;
          const eng::Vec3 d = companion->transform().Position() - girl->transform().Position();
          if (std::fabs(d.x) < 6 && std::fabs(d.y) < 6) ++alongside;
        }
        if (eng::Camera* cam = follow->Driven(); cam && frame > 0) {
          const eng::Vec3 at = cam->Position();
          const eng::Vec2 half = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, screen.x / screen.y, -at.z);
          const float bottom = at.y - half.y;
          if (bottom < lowest) {
            lowest = bottom;
            lowestAt = pm->PlayTime;
          }
          const char* fault = at.x - half.x < -0.01f             ? "past the map's left end"
                              : at.x + half.x > mapWidth + 0.01f ? "past the map's right end"
                              : focus->GroundY() < bottom - 0.3f ? "without the ground she stood on"
                              : focus->GroundY() > at.y + half.y ? "without the ground she stood on"
                                                                 : nullptr;
          auto inView = [&](const eng::GameObject& o, float x) {
            const eng::SpriteRenderer* r = o.GetComponent<eng::SpriteRenderer>();
            const float w = r ? r->GetBounds().extents.x : 0.0f;
            const float hx = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, screen.x / screen.y,
                                                                 o.transform().Position().z - at.z).x;
            return x + w > at.x - hx && x - w < at.x + hx;
          };
          for (size_t i = 0; i < clouds.size() && !fault; ++i) {
            const float x = clouds[i]->transform().Position().x;
            if (std::fabs(x - cloudX[i]) > 2 && (inView(*clouds[i], x) || inView(*clouds[i], cloudX[i])))
              fault = "with a cloud moved inside it";
            cloudX[i] = x;
          }
          if (rain && !fault) {
            float lo = 1e9f, hi = -1e9f;
            for (eng::Transform* sheet : rain->transform().Children())
              if (const auto* r = sheet->gameObject().GetComponent<eng::SpriteRenderer>()) {
                lo = std::min(lo, r->GetBounds().Min().x);
                hi = std::max(hi, r->GetBounds().Max().x);
              }
            const float hx = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, screen.x / screen.y,
                                                                 rain->transform().Position().z - at.z).x;
            if (lo > at.x - hx || hi < at.x + hx) fault = "with a gap in the rain";
          }
          if (fault && viewFault.empty())
            viewFault = std::string(fault) + " at " + std::to_string(pm->PlayTime) + " s, screen " +
                        std::to_string(static_cast<int>(screen.x)) + " x " + std::to_string(static_cast<int>(screen.y));
        }
        screen = shapes[(frame++ / 60) % 3];
        return pm->STATE == "Clear" || pm->STATE == "End";
      },
      120);
  EXPECT_GE(lowest, -0.01f) << c.level << ": the view reached y " << lowest << " at " << lowestAt << " s";
  EXPECT_TRUE(viewFault.empty()) << c.level << ": the view went " << viewFault;
  screen = screenBefore;
  EXPECT_GT(alongside, played * 9 / 10) << "the companion runs alongside her: " << alongside << " of " << played
                                        << " frames of play";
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

  // Through the clear window's button back to the menu, as a player leaves.
  eng::GameObject* hud = eng::FindObject("HUD");
  ASSERT_NE(hud, nullptr);
  eng::Transform* btn = hud->transform().Find("ClearWindow/Clear_Btn");
  ASSERT_NE(btn, nullptr);
  eng::GameObject* clearBtn = &btn->gameObject();
  ASSERT_TRUE(h.StepUntil([&] { return clearBtn->ActiveInHierarchy(); }, 10)) << "the clear window's button shows";
  ASSERT_EQ(eng::ui::Click(*clearBtn), eng::ui::ClickResult::Clicked);
  EXPECT_TRUE(h.StepUntil([&] { return h.engine().Scenes().ActiveName() == "Main"; }, 10));

  for (const auto& line : eng::Log::Captured()) {
    if (line.level == eng::LogLevel::Error) {
      EXPECT_EQ(line.text.find("error in"), std::string::npos) << line.text;
    }
  }
}

// A retry from each checkpoint: she stands on the ground at it, in view, with that ground in
// view, from the first frame the player sees.
TEST_P(LevelClear, ARestartFromEachCheckpointShowsHerStandingOnItsGround) {
  const LevelCase& c = GetParam();
  const std::vector<std::string> checks = CheckpointsOf(c.level);
  ASSERT_GE(checks.size(), 3u) << "checkpoints close enough that a fall never goes far back";
  for (const std::string& check : checks) {
    SCOPED_TRACE(check);
    eng::Harness h;
    Remember& mem = *Remember::In();
    mem.Set("Now_Stage", std::string(c.key).substr(0, 1));
    mem.Set("Now_Level", std::string(c.key).substr(2));
    mem.Set("CheckPoint", check);
    mem.Set("CheckPoint_Direction", "1");
    ASSERT_TRUE(h.LoadScene(c.level));
    Play_Manager* pm = Play_Manager::In();
    ASSERT_NE(pm, nullptr);
    eng::GameObject* girl = eng::FindObject("Girl");
    eng::GameObject* at = eng::FindObject(check);
    ASSERT_NE(at, nullptr);
    eng::FollowCamera* follow = pm->_VirtualCamera.Get();
    ASSERT_NE(follow, nullptr);
    for (int frame = 1; frame <= 90; ++frame) {
      h.StepFrames(1);
      eng::Camera* cam = follow->Driven();
      ASSERT_NE(cam, nullptr);
      const eng::Vec3 view = cam->Position();
      const eng::Vec2 half = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, 16.0f / 9.0f, -view.z);
      const eng::Vec3 her = girl->transform().Position();
      const float ground = at->transform().Position().y - 1.08f;
      if (frame == 50) {
        EXPECT_NEAR(her.y, at->transform().Position().y, 0.1f) << "standing at the checkpoint";
      }
      if (frame <= 50) {  // she stands for a second before she runs on
        ASSERT_LT(std::fabs(her.x - at->transform().Position().x), 0.5f)
            << "frame " << frame << ": at " << her.x << ", " << her.y << ", the checkpoint at "
            << at->transform().Position().x << ", " << at->transform().Position().y;
      }
      ASSERT_TRUE(her.y > view.y - half.y && her.y < view.y + half.y) << "she is in view, frame " << frame;
      ASSERT_TRUE(ground > view.y - half.y && ground < view.y + half.y) << "her ground is in view, frame " << frame;
    }
  }
}

// A banana's dash is never a trap: none comes before the first checkpoint, and an idle
// player who takes one runs on over ground for the two seconds its dash is fastest.
TEST_P(LevelClear, EveryBananaLeavesHerOnTheGroundThroughItsDash) {
  const LevelCase& c = GetParam();
  eng::Harness h;
  Play_Manager* pm = StartLevel(h, c.level, c.key);
  ASSERT_NE(pm, nullptr);
  const eng::GameObject* first = eng::FindObject(CheckpointsOf(c.level).at(0));
  ASSERT_NE(first, nullptr);
  eng::GameObject* girl = eng::FindObject("Girl");
  auto* body = girl->GetComponent<eng::Rigidbody2D>();
  std::vector<eng::Vec3> bananas;
  for (const Banana* b : eng::FindObjectsOfType<Banana>()) bananas.push_back(b->transform().Position());
  for (const eng::Vec3& at : bananas) {
    SCOPED_TRACE("the banana at x " + std::to_string(at.x));
    EXPECT_GT(at.x, first->transform().Position().x) << "after the first checkpoint";
    // Put down running, 3 units before it, on its ground (the banana stands 0.5 over it).
    const float ground = at.y - 0.5f;
    girl->transform().SetPosition({at.x - 3, ground + 1.08f, 0});
    body->SetVelocity({6, 0});
    const int hp = pm->HP;
    float lowest = 1e9f, reach = 0;
    h.StepUntil(
        [&] {
          const eng::Vec3 p = girl->transform().Position();
          lowest = std::min(lowest, p.y);
          reach = p.x;
          return false;
        },
        2.4f);
    EXPECT_GT(reach, at.x + 15) << "the banana threw her";
    EXPECT_GT(lowest, ground + 0.5f) << "she stays on its ground through the dash";
    EXPECT_EQ(pm->HP, hp);
    h.StepSeconds(1.2f);  // the dash wears off before the next one
  }
}

// A 4:3 screen sees as far ahead of her as a 16:9 one, and she stays a size that reads.
TEST_P(LevelClear, TheViewAtFourThreeReachesAsFarAheadAsAtSixteenNine) {
  const LevelCase& c = GetParam();
  eng::Harness h;
  Play_Manager* pm = StartLevel(h, c.level, c.key);
  ASSERT_NE(pm, nullptr);
  eng::Vec2& screen = eng::Engine::Current().GetPlatform().screenSize;
  const eng::Vec2 before = screen;
  eng::GameObject* girl = eng::FindObject("Girl");
  auto reach = [&](eng::Vec2 size, float* girlPixels) {
    screen = size;
    h.StepFrames(2);
    const eng::Camera* cam = pm->_VirtualCamera->Driven();
    const eng::Vec3 at = cam->Position();
    const eng::Vec2 half = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, size.x / size.y, -at.z);
    *girlPixels = 1.6f * size.y / (2 * half.y);
    return at.x + half.x - girl->transform().Position().x;
  };
  h.StepSeconds(1);
  float wide = 0, tall = 0;
  const float ahead169 = reach({1600, 900}, &wide);
  const float ahead43 = reach({1200, 900}, &tall);
  screen = before;
  EXPECT_GT(ahead169, 12);
  EXPECT_GE(ahead43, ahead169 - 0.2f) << "ahead of her: " << ahead43 << " at 4:3, " << ahead169 << " at 16:9";
  EXPECT_GT(tall, 80) << "her height on a 900-pixel-tall 4:3 screen (" << wide << " at 16:9)";
}

// The cases form a chain: the level one case unlocks is the key of the next, until 1_4 unlocks
// 1_Boss. Each case has a harness of its own and does not need the one before it to have run.
INSTANTIATE_TEST_SUITE_P(Stage1, LevelClear,
                         ::testing::Values(LevelCase{"Level_1_1", "1_1", "1_2"}, LevelCase{"Level_1_2", "1_2", "1_3"},
                                           LevelCase{"Level_1_3", "1_3", "1_4"}, LevelCase{"Level_1_4", "1_4", "1_Boss"}),
                         [](const auto& info) { return std::string(info.param.level); });

// Stage 2 at sunset and dusk: falling planks, then wind.
INSTANTIATE_TEST_SUITE_P(Stage2Dusk, LevelClear,
                         ::testing::Values(LevelCase{"Level_2_1", "2_1", "2_2"}, LevelCase{"Level_2_2", "2_2", "2_3"}),
                         [](const auto& info) { return std::string(info.param.level); });

INSTANTIATE_TEST_SUITE_P(Stage2Late, LevelClear,
                         ::testing::Values(LevelCase{"Level_2_3", "2_3", "2_4"}, LevelCase{"Level_2_4", "2_4", "2_Boss"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
