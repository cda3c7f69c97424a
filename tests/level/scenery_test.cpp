// The backdrop: background strips, layers that follow or hold their height, clouds, rain,
// the shine and the pixelation effect, and the smoothing camera follower.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/enemies/Move.h"
#include "game/level/scenery/BG_Creator.h"
#include "game/level/scenery/CloudSystem.h"
#include "game/level/scenery/PixelateImageEffect.h"
#include "tests/level/LevelWorld.h"

using namespace leveltest;

namespace {

// Strip tests load their templates by path, so the fixture writes small template files, makes
// their folder a resource root, and takes the root away again afterwards.
class Scenery : public LevelWorld {
 protected:
  void SetUp() override {
    // Templates of background pieces of different widths, in a folder of our own.
    root_ = h.DataDir() / "test_assets";
    std::filesystem::create_directories(root_ / "bg");
    // The sizes differ, but size times scale is 2 for each piece: 2 x 1, 4 x 0.5 and 1 x 2. A
    // layout that left out the scale would therefore miss the expected positions.
    Piece("bg/A", 2, 1);
    Piece("bg/B", 4, 0.5f);
    Piece("bg/C", 1, 2);
    // The existing roots are kept and ours is added at the end, so that the ordinary assets can
    // still be found.
    auto roots = eng::Resources::Roots();
    roots.push_back(root_);
    eng::Resources::SetRoots(roots);
  }
  // The roots are set through static calls and would outlast the test, so ours is removed by value
  // and the others stay.
  void TearDown() override {
    auto roots = eng::Resources::Roots();
    std::erase(roots, root_);
    eng::Resources::SetRoots(roots);
  }
  void Piece(const std::string& path, float width, float scaleX) {
    // The object's name is the path without its first three characters, "bg/", so a path must
    // begin with a folder of that length. The x of 7 is there to be replaced by the layout, while
    // y and z should survive.
    json t = Obj(path.substr(3), {{{"type", "SpriteRenderer"}, {"Size", {width, 1}}}},
                 {{"position", {7, 3, 1}}, {"scale", {scaleX, 1, 1}}});
    std::ofstream(root_ / (path + ".json")) << t.dump();
  }
  // Each call loads a fresh scene, so a test may call it several times and find only the newest
  // pieces under "Pieces".
  void LoadStrip(json templates, int length, float span) {
    Load({Obj("Strip", {{{"type", "BG_Creator"}, {"Obj_List", templates}, {"BG_Parent", "Strip/Pieces"},
                         {"BG_Length", length}, {"Span", span}}},
              {{"children", {Obj("Pieces")}}})});
    h.StepFrames(2);
  }
  std::vector<eng::Transform*> Pieces() { return Find("Strip/Pieces").transform().Children(); }
  static float HalfWidth(eng::Transform* t) {
    // The drawn half width includes the scale: for B it is 4 x 0.5 x 0.5 = 1.
    return t->gameObject().GetComponent<eng::SpriteRenderer>()->Size().x * 0.5f * t->LocalScale().x;
  }
  std::filesystem::path root_;
};

// With a single template, repeats cannot be avoided and are allowed. The pieces stand at x = 0,
// 2.5, 5, 7.5 and 10, so the template's own x plays no part.
TEST_F(Scenery, StripOfOneTemplateIsThatPieceEdgeToEdgeWithItsGap) {
  LoadStrip({"bg/A"}, 5, 0.5f);
  ASSERT_EQ(Pieces().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Width 2 at scale 1: centres 2.5 apart; the template's local y and z are kept.
    EXPECT_EQ(Pieces()[i]->LocalPosition(), (eng::Vec3{2.5f * static_cast<float>(i), 3, 1})) << i;
  }
}

TEST_F(Scenery, StripOfSeveralTemplatesNeverPutsAPieceBesideItsTwin) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    // Seeded before the load, because the pieces are drawn while the strip is being built. Several
    // seeds make it unlikely that the rule holds by luck.
    eng::Random::Seed(seed);
    LoadStrip({"bg/A", "bg/B", "bg/C"}, 30, 0.25f);
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 30u);
    std::set<std::string> seen;
    EXPECT_FLOAT_EQ(pieces[0]->LocalPosition().x, 0);
    for (size_t i = 1; i < pieces.size(); ++i) {
      EXPECT_NE(pieces[i]->gameObject().Name(), pieces[i - 1]->gameObject().Name()) << i;
      // Each centre follows from the one before: the gap plus both half widths. The second piece
      // stands at 0.25 + 0 + 1 + 1 = 2.25.
      const float expected = 0.25f + pieces[i - 1]->LocalPosition().x + HalfWidth(pieces[i - 1]) + HalfWidth(pieces[i]);
      EXPECT_NEAR(pieces[i]->LocalPosition().x, expected, 1e-4) << i;
      seen.insert(pieces[i]->gameObject().Name());
    }
    EXPECT_EQ(seen.size(), 3u);
  }
}

// With two templates the ban on twins leaves one choice each time, so they alternate; with one it
// has to give way, and with none the result is empty instead of a draw from nothing.
TEST_F(Scenery, DrawnIndicesOfTwoTemplatesAlternateAndOfOneRepeat) {
  const auto two = BG_Creator::DrawIndices(2, 50);
  for (size_t i = 1; i < two.size(); ++i) EXPECT_NE(two[i], two[i - 1]);
  EXPECT_EQ(BG_Creator::DrawIndices(1, 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(BG_Creator::DrawIndices(0, 4).empty());
}

TEST_F(Scenery, StripWithNoLengthOrNoTemplatesMakesNothing) {
  LoadStrip({"bg/A"}, 0, 0);
  EXPECT_TRUE(Pieces().empty());
  // Keeps the first load out of the count, so the one warning belongs to the empty list.
  eng::Log::ClearCapture();
  LoadStrip(json::array(), 3, 0);
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(eng::Log::CountPrefix("BG_Creator \"Strip\": Obj_List is empty"), 1);
}

// ---- clouds ----

class Clouds : public LevelWorld {
 protected:
  // The sign of moveX is the way she runs, and the small clouds are placed 10, 30 and 60 units
  // behind her on that side. For girlX 100 and moveX 1 they stand at 90, 70 and 40, with "Big" at
  // 0.
  void LoadSky(float girlX, float moveX) {
    Load({Obj("Sky", {{{"type", "CloudSystem"}, {"_Player", "Girl"}, {"Cloud_Big", "Big"},
                       {"Cloud_List", {"Near", "Far1", "Far2"}}, {"CloudSprite_List", {"art/cloud_a"}},
                       {"Cloud_Y_Value", {4, 6}}}}),
          Obj("Big", {{{"type", "Move"}}}, {{"position", {0, 8, 2}}}),
          Cloud("Near", girlX - 10 * moveX), Cloud("Far1", girlX - 30 * moveX), Cloud("Far2", girlX - 60 * moveX)},
         {girlX, 0, 0});
    Ctrl().moveX = moveX;
    HoldDirector("Ready");  // clouds hold still: only recycling moves them
  }
  static json Cloud(const std::string& name, float x) {
    // Starts with a sprite that is not in CloudSprite_List, so that a recycled cloud can be told
    // by its new one.
    return Obj(name, {{{"type", "SpriteRenderer"}, {"Sprite", "art/cloud_b"}}, {{"type", "Move"}}},
               {{"position", {x, 5, 3}}});
  }
  eng::Vec3 At(const std::string& name) { return Find(name).transform().Position(); }
  float Drift(const std::string& name) { return Find(name).GetComponent<Move>()->X_Speed; }
};

TEST_F(Clouds, CloudsLeftBehindMoveAheadOfTheGirlOneSmallCloudPerSecond) {
  LoadSky(100, 1);
  h.StepFrames(1);  // first pass
  // "Big" lies 100 behind, and is put 40 ahead of her with its height and depth kept; small clouds
  // go 25 ahead and draw a new height between 4 and 6.
  EXPECT_EQ(At("Big"), (eng::Vec3{140, 8, 2}));
  EXPECT_GE(Drift("Big"), -0.012f);
  EXPECT_LE(Drift("Big"), -0.008f);
  // The first in list order that lies more than 25 behind: Far1, not Far2 yet.
  EXPECT_FLOAT_EQ(At("Far1").x, 125);
  EXPECT_GE(At("Far1").y, 4);
  EXPECT_LE(At("Far1").y, 6);
  EXPECT_FLOAT_EQ(At("Far1").z, 3);
  EXPECT_EQ(Find("Far1").GetComponent<eng::SpriteRenderer>()->Sprite(), "art/cloud_a");
  EXPECT_GE(Drift("Far1"), -0.024f);
  EXPECT_LE(Drift("Far1"), -0.016f);
  EXPECT_FLOAT_EQ(At("Far2").x, 40);
  EXPECT_FLOAT_EQ(At("Near").x, 90);

  // Just under a second after the first pass, so Far2 still waits although it is 60 behind. The
  // next 0.2 s brings the second pass, in which Far1 is ahead of her and Far2 is the one left to
  // move.
  h.StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(At("Far2").x, 40);
  h.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(At("Far2").x, 125);
  EXPECT_FLOAT_EQ(At("Near").x, 90);
}

// The mirror case: at -100 and running left, "Big" at 0 is the one left behind, so it goes to -100
// - 40 = -140.
TEST_F(Clouds, RunningLeftTheCloudsAreRecycledToHerLeft) {
  LoadSky(-100, -1);
  h.StepFrames(1);
  EXPECT_FLOAT_EQ(At("Big").x, -140);
  EXPECT_FLOAT_EQ(At("Far1").x, -125);
  EXPECT_FLOAT_EQ(At("Near").x, -90);
}

TEST_F(Clouds, NoSmallCloudFarEnoughBehindMeansNoneMoves) {
  LoadSky(100, 1);
  // Only 20 behind, inside the limit of 25, so the passes within the 2.1 s find nothing to move.
  for (const char* c : {"Far1", "Far2"}) Find(c).transform().SetPosition({80, 5, 3});
  Find("Big").transform().SetPosition({61, 8, 2});  // 39 behind: stays too
  h.StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(At("Far1").x, 80);
  EXPECT_FLOAT_EQ(At("Far2").x, 80);
  EXPECT_FLOAT_EQ(At("Near").x, 90);
  EXPECT_FLOAT_EQ(At("Big").x, 61);
}

// ---- layers, rain, shine, pixelation, follower ----

TEST_F(Scenery, BehindLayerFollowsTheGirlsHeightScaledAndStaysWithoutAPlayer) {
  // Her height of 6 times xY of 0.5 puts the layer at y = 3 instead of its own 9; x and z are left
  // alone.
  Load({Obj("Layer", {{{"type", "BG_Behind"}, {"xY", 0.5}}}, {{"position", {3, 9, 4}}})}, {0, 6, 0});
  h.StepFrames(2);
  EXPECT_EQ(Find("Layer").transform().LocalPosition(), (eng::Vec3{3, 3, 4}));
  Director()._Player.Reset();
  // Were she still followed, this would lift the layer to 10; without a player it keeps its last
  // height.
  Girl().transform().SetPosition({0, 20, 0});
  h.StepFrames(2);
  EXPECT_EQ(Find("Layer").transform().LocalPosition(), (eng::Vec3{3, 3, 4}));
}

TEST_F(Scenery, FollowXHoldsItsWorldHeightWhateverItsParentDoes) {
  // Only the y of Init_Pos is used, as a world height. The parent's move carries x to 4 + 1 = 5
  // but must not lift the layer to 10, and the two nines must show up nowhere.
  Load({Obj("Parent", {}, {{"children", {Obj("Layer", {{{"type", "BG_FollowX"}, {"Init_Pos", {9, 2, 9}}}},
                                             {{"position", {1, 0, 5}}})}}})});
  h.StepFrames(1);
  Find("Parent").transform().SetPosition({4, 10, 0});
  h.StepFrames(1);
  EXPECT_EQ(Find("Parent/Layer").transform().Position(), (eng::Vec3{5, 2, 5}));
}

TEST_F(Scenery, RainSlidesAFixedStepPerFrameAlongItsOwnAxis) {
  // Ten frames at 0.2 towards its own -x make -2; a quarter turn points that axis down, so the
  // second one moves in y.
  Load({Obj("Rain", {{{"type", "Rain"}}}), Obj("Turned", {{{"type", "Rain"}}}, {{"rotation", {0, 0, 90}}})});
  h.StepFrames(10);
  EXPECT_NEAR(Find("Rain").transform().Position().x, -2, 1e-4);
  EXPECT_NEAR(Find("Turned").transform().Position().y, -2, 1e-4);
}

TEST_F(Scenery, ShineSweepsOncePerSecondForEver) {
  Load({Obj("Sign", {{{"type", "SpriteRenderer"}, {"Material", {{"shader", "Shine"}}}}, {{"type", "SpriteShine"}}})});
  auto shine = [&] { return Find("Sign").GetComponent<eng::SpriteRenderer>()->GetMaterial().GetFloat("_ShineLocation"); };
  h.StepSeconds(0.5f);
  const float half = shine();
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.95f);
  // One whole sweep later the shine must be back at nearly the same place, which it would not be
  // if it had stopped at the end of the first.
  h.StepSeconds(1.0f);  // half-way through the second sweep
  EXPECT_NEAR(shine(), half, 0.1f);
  h.StepSeconds(10);
  EXPECT_LT(shine(), 1.0f);
}

TEST_F(Scenery, PixelationKeepsItsBricksSquareOnWideAndTallScreens) {
  Load({Obj("Cam", {{{"type", "PixelateImageEffect"}, {"material", {{"shader", "Pixelate"}}}, {"pixelDensity", 32}}})});
  auto* effect = Find("Cam").GetComponent<PixelateImageEffect>();
  struct Case {
    eng::Vec2 screen;
    eng::Vec3 multiplier;
  };
  // The longer side keeps 1 and the other gets short over long: 900 / 1600 = 0.5625. With a
  // density of 32 that makes 32 and 18 parts, and 1600 / 32 and 900 / 18 are both 50.
  for (Case c : {Case{{1600, 900}, {1, 0.5625f, 0}}, Case{{900, 1600}, {0.5625f, 1, 0}}, Case{{800, 800}, {1, 1, 0}}}) {
    effect->OnRenderImage(c.screen);
    EXPECT_EQ(effect->ImageMaterial()->GetVector("_AspectRatioMultiplier"), c.multiplier);
    EXPECT_EQ(effect->ImageMaterial()->GetInt("_PixelDensity"), 32);
  }
}

TEST_F(Scenery, CameraControllerEasesTowardsThePointBesideCharacter) {
  Load({Obj("Character", {}, {{"position", {10, 4, 0}}}), Obj("Cam", {{{"type", "CameraController"}}})});
  h.StepFrames(2);  // first frame finds the target, then one smoothing step of 2 x 3 / 60
  const eng::Vec3 after = Find("Cam").transform().Position();
  // The goal is x = 11, one unit beside the character. Each step covers a tenth of what is left:
  // 1.1, then 0.99 more, which gives the expected 2.09.
  EXPECT_NEAR(after.x, 11 * 0.1f * (1 + 0.9f), 0.05f);
  // Every step leaves nine tenths of the distance, so after 5 s of frames the rest is far below
  // the tolerance.
  h.StepSeconds(5);
  const eng::Vec3 p = Find("Cam").transform().Position();
  EXPECT_NEAR(p.x, 11, 1e-3);
  EXPECT_NEAR(p.y, 4, 1e-3);
  EXPECT_NEAR(p.z, -15, 1e-3);
}

}  // namespace
