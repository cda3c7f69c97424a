// A level's medal times live in its map. The menu's level button, which hands them to the level,
// and the table in docs/levels.md must say the same, or a player is shown one goal and judged
// by another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include "engine/app/Harness.h"
#include "game/foundation/Remember.h"
#include "tests/support/ReadText.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GOLDLEAF_TEST_DIR).parent_path();

using testsupport::ReadText;

struct Times {
  int bronze = 0, silver = 0, gold = 0;
  bool operator==(const Times&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Times& t) {
  return os << t.bronze << "/" << t.silver << "/" << t.gold;
}

// "1_2" -> the times in assets/maps/Level_1_2.json, for every map there is.
std::map<std::string, Times> MapTimes() {
  std::map<std::string, Times> out;
  for (const auto& entry : fs::directory_iterator(kRoot / "assets/maps")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".json" || name.rfind("Level_", 0) != 0) continue;
    Times t;
    const json map = json::parse(ReadText(entry.path()));
    for (const auto& p : map["properties"]) {
      if (p["name"] == "ClearTime_Bronze") t.bronze = p["value"].get<int>();
      if (p["name"] == "ClearTime_Silver") t.silver = p["value"].get<int>();
      if (p["name"] == "ClearTime_Gold") t.gold = p["value"].get<int>();
    }
    out[name.substr(6)] = t;
  }
  return out;
}

// "1_2" -> the times on the menu's level button of stage 1, level 2.
void ButtonTimes(const json& obj, std::map<std::string, Times>& out) {
  for (const auto& c : obj.value("components", json::array())) {
    if (c.value("type", "") == "StageLevelSet") {
      const std::string stage = c["StageName"];
      for (const auto& child : obj.value("children", json::array()))
        for (const auto& cc : child.value("components", json::array()))
          if (cc.value("type", "") == "StageLevel")
            out[stage + "_" + cc["LevelName"].get<std::string>()] = {
                cc["Bronze_ClearTime"].get<int>(), cc["Silver_ClearTime"].get<int>(), cc["Gold_ClearTime"].get<int>()};
    }
  }
  for (const auto& child : obj.value("children", json::array())) ButtonTimes(child, out);
}

// "1_2" -> the row "| Level_1_2 | 52 s | 62 s | 78 s | ..." of the medal table (gold, silver, bronze).
std::map<std::string, Times> DocTimes() {
  std::map<std::string, Times> out;
  const std::regex row(R"(\|\s*Level_(\w+?)\s*\|\s*(\d+) s\s*\|\s*(\d+) s\s*\|\s*(\d+) s\s*\|)");
  const std::string doc = ReadText(kRoot / "docs/levels.md");
  for (std::sregex_iterator it(doc.begin(), doc.end(), row), end; it != end; ++it)
    out[(*it)[1]] = {std::stoi((*it)[4]), std::stoi((*it)[3]), std::stoi((*it)[2])};
  return out;
}

TEST(MedalTimes, MenuButtonsAndDocsUseTheMapsTimes) {
  const std::map<std::string, Times> maps = MapTimes();
  ASSERT_GE(maps.size(), 4u);
  std::map<std::string, Times> buttons;
  const json menu = json::parse(ReadText(kRoot / "assets/scenes/Main.json"));
  for (const auto& o : menu["objects"]) ButtonTimes(o, buttons);
  const std::map<std::string, Times> docs = DocTimes();
  for (const auto& [level, t] : maps) {
    EXPECT_GT(t.gold, 0) << level;
    EXPECT_LT(t.gold, t.silver) << level;
    EXPECT_LT(t.silver, t.bronze) << level;
    ASSERT_TRUE(buttons.count(level)) << "no level button for " << level;
    EXPECT_EQ(buttons[level], t) << "the menu's button for " << level << " (bronze/silver/gold)";
    ASSERT_TRUE(docs.count(level)) << "docs/levels.md has no medal row for " << level;
    EXPECT_EQ(docs.at(level), t) << "docs/levels.md's row for " << level << " (bronze/silver/gold)";
  }
}

// Started without the menu (a shortcut, a test, a link), a level is still judged by its own
// medal times, not by placeholders no run can reach.
TEST(MedalTimes, ALevelStartedWithoutTheMenuTakesItsMapsTimes) {
  for (const auto& [level, t] : MapTimes()) {
    SCOPED_TRACE(level);
    eng::Harness h;
    ASSERT_TRUE(h.LoadScene("Level_" + level));
    h.StepSeconds(0.1f);
    Remember* memory = Remember::In();
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->Get("Now_ClearTime_Bronze"), std::to_string(t.bronze));
    EXPECT_EQ(memory->Get("Now_ClearTime_Silver"), std::to_string(t.silver));
    EXPECT_EQ(memory->Get("Now_ClearTime_Gold"), std::to_string(t.gold));
  }
}

}  // namespace
