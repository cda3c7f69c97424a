// A small level for testing a rule: the level's own director, girl and HUD templates
// (assets/Level) on floors and parts placed by the test, played until the run is on.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/SceneManager.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace playedscene {

using nlohmann::json;

// A floor from `left` to `right` with its top at y 4, as the maps stand.
inline json Floor(const std::string& name, float left, float right) {
  return {{"name", name},
          {"tag", "Ground"},
          {"position", {(left + right) / 2, 2, 0}},
          {"components", {{{"type", "BoxCollider2D"}, {"Size", {right - left, 4}}}}}};
}

inline json Placed(const std::string& tmpl, const std::string& name, float x, float y,
                   const json& extra = json::object()) {
  json o = {{"template", tmpl}, {"name", name}, {"position", {x, y, 0}}};
  for (const auto& [k, v] : extra.items()) o[k] = v;
  return o;
}

class PlayedScene : public ::testing::Test {
 protected:
  // The director, the girl at x 4 and the HUD (whose jump button the jump key presses, as a
  // player's tap does), then `extra`; steps until the director says the run is on.
  void Load(const json& extra, const std::string& scene = "Rules") {
    json objects = json::array({
        {{"template", "Level/Director"}, {"name", "Director"}, {"override", {{"Play_Manager", {{"_Player", "Girl"}}}}}},
        Placed("Level/Girl", "Girl", 4, 5.1),
        {{"template", "Level/HUD"}, {"name", "HUD"}},
    });
    for (const auto& o : extra) objects.push_back(o);
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson(scene, {{"settings", {{"gravity", {0, -9.81}}}}, {"objects", objects}}));
    h.StepFrames(2);
    director = Play_Manager::In();
    ASSERT_NE(director, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return director->STATE == "Playing"; }, 5));
  }
  PlayerControl& girl() const { return *eng::FindObject("Girl")->GetComponent<PlayerControl>(); }
  float X() const { return girl().transform().Position().x; }
  float Y() const { return girl().transform().Position().y; }

  eng::Harness h;
  Play_Manager* director = nullptr;
};

}  // namespace playedscene
