// What the run levels are built of: every level-object component is used by some level
// (its scene, the templates its scene and its map place, and theirs in turn), so none is
// dead weight that no player ever meets.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"

namespace {

using nlohmann::json;

// A missing or malformed file does not throw: parse runs with exceptions off and gives a discarded
// value. Collect finds that to be neither object nor array and adds nothing, so only the scenes
// and maps, which the test asserts on, fail loudly.
json ReadJson(const std::string& resource) {
  std::ifstream in(eng::Harness::DefaultAssets() / (resource + ".json"));
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str(), nullptr, false);
}

// Component types under `node`, following template references once each.
void Collect(const json& node, std::set<std::string>& types, std::set<std::string>& seen) {
  if (node.is_object()) {
    if (node.contains("template") && node["template"].is_string()) {
      const std::string t = node["template"];
      // The name goes into the set before the recursion, so templates that refer to each other in
      // a circle still end.
      if (seen.insert(t).second) Collect(ReadJson(t), types, seen);
    }
    if (node.contains("components") && node["components"].is_array())
      for (const auto& c : node["components"])
        if (c.contains("type")) types.insert(c["type"].get<std::string>());
    // Children, objects and other nested values are searched too. The components array is skipped
    // because its types were just taken, so a template named inside a component's fields is not
    // followed.
    for (const auto& [k, v] : node.items())
      if (k != "components") Collect(v, types, seen);
  } else if (node.is_array()) {
    for (const auto& v : node) Collect(v, types, seen);
  }
}

TEST(LevelParts, EveryLevelObjectComponentIsUsedBySomeLevel) {
  std::set<std::string> types, seen;
  for (const char* level :
       {"Level_1_1", "Level_1_2", "Level_1_3", "Level_1_4", "Level_2_1", "Level_2_2", "Level_2_3", "Level_2_4"}) {
    const json scene = ReadJson(std::string("scenes/") + level);
    ASSERT_FALSE(scene.is_discarded()) << level;
    Collect(scene, types, seen);
    const json map = ReadJson(std::string("maps/") + level);
    ASSERT_FALSE(map.is_discarded()) << level;
    for (const auto& layer : map["layers"]) {
      if (layer.value("type", "") != "objectgroup") continue;
      for (const auto& o : layer["objects"]) {
        // A map object may spell its kind as "class" or "type"; "class" wins when both are there.
        const std::string kind = o.value("class", o.value("type", ""));
        // A Trigger area has no template file to read. It counts as Send2Function alone, so
        // Send2PlayManager has to turn up in a scene or a template.
        if (kind == "Trigger") types.insert("Send2Function");
        else if (seen.insert(kind).second) Collect(ReadJson(kind), types, seen);
      }
    }
  }
  // The list is kept by hand: a new component is checked only once its name is added here.
  for (const char* part :
       {"Coin", "GoldLeaf", "CheckPoint", "ClearTree", "Banana", "BounceBlock", "TrashCan", "Enemy", "EnemyControl",
        "Move2D", "Move", "TweenAnimation", "Send2Function", "Send2PlayManager", "SendOnTrigger", "WaitAndSend2Trigger",
        "Send_ActiveObject", "Trigger_ActiveChildren", "Trigger_HideAfterActiveChildren", "Trigger_HideTargetChildren",
        "Trigger_Off", "Trigger_v2", "AfterDestroy", "WaitAnim", "BG_Behind", "BG_Creator", "BG_FollowX", "CloudSystem",
        "Rain", "RainLoop", "SpriteShine", "CameraMove", "CameraConfinerBG", "CameraConfinerLink", "CameraFocus",
        "Trigger_Camera", "Player_Shout", "StartCue", "Follower", "CompanionTrail", "PixelateImageEffect",
        "FallingPlatform", "WindGust", "DarkStretch", "BeatPlatform"})
    EXPECT_TRUE(types.count(part)) << part << " is used by no level";
}

}  // namespace
