// The ideas stage 2's last levels are built on, each on a small fixture: a stretch in the dark
// lit around the girl, and platforms that hold her only on their beat.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/scenery/DarkStretch.h"
#include "game/level/triggers/BeatPlatform.h"

namespace {

using nlohmann::json;

json Sprite(const std::string& name, const std::string& art) {
  return {{"name", name}, {"components", {{{"type", "SpriteRenderer"}, {"Sprite", art}, {"SortingOrder", 30}}}}};
}

class LevelIdeas : public ::testing::Test {
 protected:
  void Load(const json& objects) {
    json all = json::array({{{"name", "Girl"}, {"position", {0, 5, 0}}}});
    for (const auto& o : objects) all.push_back(o);
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Ideas", {{"settings", {{"gravity", {0, -9.81}}}}, {"objects", all}}));
    h.StepFrames(1);
  }
  void Put(float x, float y = 5) { eng::FindObject("Girl")->transform().SetPosition({x, y, 0}); }
  eng::SpriteRenderer& SpriteOf(const std::string& path) { return *eng::FindObject(path)->GetComponent<eng::SpriteRenderer>(); }
  eng::Harness h;
};

TEST_F(LevelIdeas, TheDarkFallsOverItsStretchAndRidesWithHer) {
  Load(json::array({{{"name", "Dark"},
                     {"components", {{{"type", "DarkStretch"}, {"_Target", "Girl"}, {"From_X", 10}, {"To_X", 40}, {"Edge", 5}, {"Darkness", 0.8}}}},
                     {"children", {Sprite("Light", "art/fx/dark_light"), Sprite("Veil", "art/fx/dark_veil")}}}}));
  struct Case {
    float x, alpha;
  };
  // Before, at the fade in, inside, at the fade out, past it, and back before it (a put-back).
  for (const Case c : {Case{0, 0}, Case{12.5f, 0.4f}, Case{20, 0.8f}, Case{37.5f, 0.4f}, Case{45, 0}, Case{25, 0.8f}, Case{3, 0}}) {
    Put(c.x, 6.5f);
    h.StepFrames(1);
    for (const char* part : {"Dark/Light", "Dark/Veil"}) {
      eng::SpriteRenderer& s = SpriteOf(part);
      if (c.alpha == 0) {
        EXPECT_FALSE(s.Enabled()) << part << " at x " << c.x;
      } else {
        EXPECT_TRUE(s.Enabled()) << part << " at x " << c.x;
        EXPECT_NEAR(s.Alpha(), c.alpha, 0.01f) << part << " at x " << c.x;
      }
    }
    if (c.alpha > 0) {
      const eng::Vec3 veil = eng::FindObject("Dark")->transform().Position();
      EXPECT_NEAR(veil.x, c.x, 1e-3f);
      EXPECT_NEAR(veil.y, 6.5f, 1e-3f);
    }
  }
}

class BeatPlatforms : public LevelIdeas {
 protected:
  void SetUp() override {
    // A platform whose beat lights it 1 s after she crosses x 5, for 1.8 s of every 3, and a
    // crate resting on it to show it really holds and really lets go.
    Load(json::array({
        {{"name", "Beat"},
         {"tag", "Ground"},
         {"position", {20, 4, 0}},
         {"components",
          {{{"type", "BoxCollider2D"}, {"Size", {3, 0.5}}},
           {{"type", "BeatPlatform"}, {"_Target", "Girl"}, {"Start_X", 5}, {"Delay", 1}, {"Period", 3}, {"On_Time", 1.8},
            {"Warn_Time", 0.45}, {"Ghost_Alpha", 0.28}}}},
         {"children", {Sprite("M", "art/tiles/stage2/platform_mid")}}},
        {{"name", "Crate"},
         {"position", {20, 4.75, 0}},
         {"components", {{{"type", "Rigidbody2D"}, {"GravityScale", 0}}, {{"type", "BoxCollider2D"}, {"Size", {1, 1}}}}}},
    }));
  }
  BeatPlatform& beat() { return *eng::FindObject("Beat")->GetComponent<BeatPlatform>(); }
  // Crossing the start restarts the beat: `seconds` after that, in whole frames.
  void CrossAndWait(float seconds) {
    Put(0);
    h.StepFrames(1);
    Put(6);
    h.StepFrames(1);
    h.StepFrames(static_cast<int>(seconds * 60 + 0.5f));
  }
};

TEST_F(BeatPlatforms, ItHoldsOnlyOnItsBeatCountedFromHerCrossing) {
  struct Case {
    float after;  // seconds after she crosses
    bool solid;
    float alpha;
  };
  // Before its first light, lit, blinking its warning, gone, and lit again a period on.
  for (const Case c : {Case{0.5f, false, 0.28f}, Case{1.2f, true, 1}, Case{2.55f, true, 0.45f}, Case{3.2f, false, 0.28f},
                       Case{4.2f, true, 1}}) {
    CrossAndWait(c.after);
    EXPECT_EQ(beat().Solid(), c.solid) << c.after << " s after the crossing";
    EXPECT_EQ(eng::FindObject("Beat")->GetComponent<eng::Collider2D>()->Enabled(), c.solid) << c.after;
    EXPECT_NEAR(SpriteOf("Beat/M").Alpha(), c.alpha, 0.01f) << c.after << " s after the crossing";
  }
}

TEST_F(BeatPlatforms, WhatStandsOnItFallsWhenItGoes) {
  CrossAndWait(1.2f);
  auto* crate = eng::FindObject("Crate");
  crate->GetComponent<eng::Rigidbody2D>()->SetGravityScale(4);
  h.StepFrames(30);  // lit until 2.8 s: the crate rests on it
  EXPECT_NEAR(crate->transform().Position().y, 4.75f, 0.1f);
  h.StepFrames(90);  // gone from 2.8 s
  EXPECT_LT(crate->transform().Position().y, 3.0f) << "it dropped through";
}

}  // namespace
