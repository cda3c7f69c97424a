// Materials: shared files, private copies, property tweens, and the effects our renderer
// draws from them (shine sweep, rotating outline, full-screen pixelation).
#include <nlohmann/json.hpp>

#include "RenderKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MaterialTween.h"

namespace {
using namespace rendertest;

constexpr int kCx = kW / 2, kCy = kH / 2;

std::shared_ptr<eng::Material> MakeMaterial(const std::string& shader) {
  auto m = std::make_shared<eng::Material>();
  m->shader = shader;
  return m;
}

TEST_F(RenderFixture, MaterialFileIsSharedAndInstanceMaterialSplitsOneOff) {
  assets_.Write("materials/Glow.json", R"({"shader": "Shine", "floats": {"_ShineLocation": 0.25}})");
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "Sprite": "art/red", "Material": "materials/Glow"}]},
    {"name": "B", "components": [{"type": "SpriteRenderer", "Sprite": "art/red", "Material": "materials/Glow"}]},
    {"name": "C", "components": [{"type": "SpriteRenderer", "Sprite": "art/red",
                                  "Material": {"shader": "Outline", "floats": {"_Angle": 30}}}]}]})");
  ASSERT_TRUE(harness_->engine().Scenes().LoadFromJson("Mats", scene));
  auto* a = eng::FindObject("A")->GetComponent<eng::SpriteRenderer>();
  auto* b = eng::FindObject("B")->GetComponent<eng::SpriteRenderer>();
  auto* c = eng::FindObject("C")->GetComponent<eng::SpriteRenderer>();
  EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
  EXPECT_EQ(a->SharedMaterial(), eng::LoadMaterial("materials/Glow"));
  a->GetMaterial().SetFloat("_ShineLocation", 0.75f);
  EXPECT_FLOAT_EQ(b->GetMaterial().GetFloat("_ShineLocation"), 0.75f);
  // A private copy leaves the others alone.
  a->InstanceMaterial().SetFloat("_ShineLocation", 0.1f);
  EXPECT_FLOAT_EQ(b->GetMaterial().GetFloat("_ShineLocation"), 0.75f);
  EXPECT_EQ(c->GetMaterial().shader, "Outline");
  EXPECT_FLOAT_EQ(c->GetMaterial().GetFloat("_Angle"), 30);
}

TEST_F(RenderFixture, BadMaterialNamesTheFieldAndTheFile) {
  assets_.Write("materials/Broken.json", R"({"shader": "Sparkle"})");
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "Material": "materials/Broken"}]}]})");
  EXPECT_FALSE(harness_->engine().Scenes().LoadFromJson("Bad", scene, "Bad.json"));
  EXPECT_EQ(eng::Log::CountPrefix("Material error in "), 1);
  EXPECT_EQ(eng::Log::CountPrefix("Scene error in Bad.json: object \"A\": field \"SpriteRenderer.Material\""), 1);
}

TEST_F(RenderFixture, MaterialTweenRunsOnTheSharedObjectAndStopsWithItsOwner) {
  auto m = MakeMaterial("Shine");
  eng::GameObject* owner = eng::CreateObject("Owner");
  eng::Tweens::MaterialFloat(m, "_ShineLocation", 1, 0.5f, owner).SetEase(eng::Ease::Linear);
  harness_->StepSeconds(0.25f);
  EXPECT_NEAR(m->GetFloat("_ShineLocation"), 0.5f, 0.04f);
  eng::Destroy(owner);
  harness_->StepFrames(2);
  const float stopped = m->GetFloat("_ShineLocation");
  harness_->StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_ShineLocation"), stopped);
}

TEST_F(RenderFixture, ShineBandCrossesTheArtAsItsLocationGoesFromZeroToOne) {
  eng::SpriteRenderer* s = Sprite("Grey", "art/grey", {0, 0, 0}, 6);
  auto m = MakeMaterial("Shine");
  s->SetSharedMaterial(m);
  auto centre = [&](float location) {
    m->SetFloat("_ShineLocation", location);
    Draw();
    return At(kCx, kCy);
  };
  // Off the art at both ends, over its middle half-way.
  EXPECT_TRUE(Near(centre(0), 128, 128, 128)) << At(kCx, kCy);
  EXPECT_TRUE(Near(centre(1), 128, 128, 128)) << At(kCx, kCy);
  const auto lit = centre(0.5f);
  EXPECT_GT(lit.r, 240) << lit;
  // The band is only on the art: the background beside it stays black.
  EXPECT_TRUE(Near(At(kCx + 60, kCy), 0, 0, 0));
}

TEST_F(RenderFixture, OutlineRingsTheArtAndItsBrightSideFollowsTheAngle) {
  eng::SpriteRenderer* s = Sprite("Red", "art/red", {0, 0, 0}, 4);  // 62 pixels
  auto m = MakeMaterial("Outline");
  m->SetFloat("_OutlineWidth", 0.1f);  // about 6 pixels
  s->SetSharedMaterial(m);
  const int edge = 31 + 3;  // just outside the art
  auto brightness = [&](int dx) {
    const auto p = At(kCx + dx, kCy);
    return p.r + p.g + p.b;
  };
  m->SetFloat("_Angle", 0);
  Draw();
  const int right0 = brightness(edge), left0 = brightness(-edge);
  EXPECT_GT(left0, 0) << "the rim shows on every side";
  EXPECT_GT(right0, left0 + 100);
  m->SetFloat("_Angle", 180);
  Draw();
  EXPECT_GT(brightness(-edge), brightness(edge) + 100);
  EXPECT_TRUE(IsRed(At(kCx, kCy))) << "the art stays on top";
}

// Records what the renderer tells it and sets the density as a game effect would.
class CountingPixelate : public eng::ImageEffect {
 public:
  eng::Vec2 seen;
  int calls = 0;
  void OnRenderImage(eng::Vec2 screen) override {
    seen = screen;
    ++calls;
    EffectMaterial->SetInt("_PixelDensity", 8);
  }
};

TEST_F(RenderFixture, PixelationCutsTheWorldIntoSquareBricksButNotTheCanvas) {
  // A red sprite whose left edge falls inside a brick of 320 / 8 = 40 pixels.
  Sprite("Red", "art/red", {2, 0, 0}, 4);  // spans x 160 + 31 - 31 = 160 .. 222
  auto* fx = camera_->gameObject().AddComponent<CountingPixelate>();
  fx->EffectMaterial = MakeMaterial("Pixelate");
  eng::CanvasBridge::Get().collect = [](std::vector<eng::CanvasCommand>& out) {
    eng::CanvasCommand c;
    c.quad.center = {800, 450};
    c.quad.size = {100, 100};  // 20 x 20 pixels at 150..170, 80..100
    c.quad.color = {0, 1, 0, 1};
    out.push_back(c);
  };
  Draw();
  EXPECT_EQ(fx->calls, 1);
  EXPECT_EQ(fx->seen, (eng::Vec2{kW, kH}));
  EXPECT_EQ(render_->LastFrame().effects, 1);
  // 8 bricks across and 8 x 180 / 320 = 4.5, so 5, down: every pixel of the brick at
  // x 200..239, y 36..71 has one colour.
  const auto first = At(200, 40);
  for (int x = 200; x < 240; x += 7)
    for (int y = 36; y < 72; y += 7) {
      const auto p = At(x, y);
      EXPECT_TRUE(Near(p, first.r, first.g, first.b, 0)) << x << "," << y << " " << p << " vs " << first;
    }
  // The canvas is drawn afterwards, sharp.
  EXPECT_TRUE(Near(At(151, 90), 0, 255, 0)) << At(151, 90);
  EXPECT_FALSE(Near(At(148, 90), 0, 255, 0)) << At(148, 90);
  // Off, the sprite's own edge shows again.
  fx->SetEnabled(false);
  Draw();
  EXPECT_EQ(render_->LastFrame().effects, 0);
  EXPECT_NE(IsRed(At(218, 60)), IsRed(At(226, 60)));
}

}  // namespace
