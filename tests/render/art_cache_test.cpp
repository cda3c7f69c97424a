// How art becomes textures: plain colours drawn as rectangles, copies at the exact size
// drawn, opaque art, and art made on the workers while the nearest size stands in.
#include <chrono>
#include <thread>

#include "RenderKit.h"
#include "engine/render/Art.h"

namespace {
using rendertest::IsRed;
using rendertest::kH;
using rendertest::kW;
using rendertest::Near;
using rendertest::RenderFixture;

// Centre of the 320 x 180 surface, where the camera shows the world origin; at 15.59 pixels per
// unit, x = 3 lands about 47 pixels to its right.
constexpr int kCx = kW / 2, kCy = kH / 2;

// Each body is wrapped in the same 160 x 90 picture and handed to PlainFillOf, which answers with
// a colour for a plain picture and with nothing otherwise. Plain cases compare alpha too, so
// opacity and fill-opacity must both end up in it.
TEST(ArtPlainFill, OnlyOneUnstrokedRectangleOverTheWholePictureIsAPlainColour) {
  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='90' viewBox='0 0 160 90'>";
  struct Case {
    const char* name;
    std::string body;
    bool plain;
    eng::Color color{};
  };
  const Case cases[] = {
      {"veil with opacity in a stroke-style group, after a comment",
       "<!-- veil --><g stroke-linejoin='round'><rect x='0' y='0' width='160' height='90' fill='#3B2A33' "
       "opacity='0.6'/></g>",
       true, {0x3B / 255.0f, 0x2A / 255.0f, 0x33 / 255.0f, 0.6f}},
      {"short colour, size by percent, fill-opacity", "<rect width='100%' height='100%' fill='#fff' fill-opacity='0.5'/>",
       true, {1, 1, 1, 0.5f}},
      {"larger than the picture", "<rect x='-10' y='-10' width='200' height='200' fill='#000000'/>", true, {0, 0, 0, 1}},
      {"does not cover the picture", "<rect width='150' height='90' fill='#ffffff'/>", false},
      {"two rectangles", "<rect width='160' height='90' fill='#ffffff'/><rect width='1' height='1' fill='#000000'/>",
       false},
      {"stroked", "<rect width='160' height='90' fill='#ffffff' stroke='#000000'/>", false},
      {"rounded corners", "<rect width='160' height='90' rx='8' fill='#ffffff'/>", false},
      {"gradient", "<rect width='160' height='90' fill='url(#g)'/>", false},
      {"transformed group", "<g transform='scale(0.5)'><rect width='160' height='90' fill='#ffffff'/></g>", false},
      {"a circle", "<circle cx='80' cy='45' r='90' fill='#ffffff'/>", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    const auto fill = eng::PlainFillOf(head + c.body + "</svg>", {160, 90});
    ASSERT_EQ(fill.has_value(), c.plain) << c.name;
    if (!fill) continue;
    EXPECT_NEAR(fill->r, c.color.r, 1e-6) << c.name;
    EXPECT_NEAR(fill->g, c.color.g, 1e-6) << c.name;
    EXPECT_NEAR(fill->b, c.color.b, 1e-6) << c.name;
    EXPECT_NEAR(fill->a, c.color.a, 1e-6) << c.name;
  }
}

// Draws one veil as a plain colour and again forced through a texture, then compares them. The
// plain sprite is drawn alone first, so counts of 0 and then 1 show which of the two took the
// texture.
TEST_F(RenderFixture, PlainColourArtDrawsAsTheRasterisedPictureWouldWithNoTexture) {
  camera_->Background = {1, 1, 1, 1};
  const std::string veil = "<rect width='100' height='100' fill='#3B2A33' opacity='0.6'/>";
  assets_.Write("art/veil.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + veil + "</svg>");
  // The same picture with an invisible speck: rasterised and drawn as a texture.
  assets_.Write("art/veil_textured.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>" + veil +
                                             "<circle cx='1' cy='1' r='0.1' fill='#000000' opacity='0'/></svg>");
  Sprite("Plain", "art/veil", {-3, 0, 0});
  Draw();
  EXPECT_EQ(render_->ArtTextureCount(), 0u);
  Sprite("Textured", "art/veil_textured", {3, 0, 0});
  Draw();
  EXPECT_EQ(render_->ArtTextureCount(), 1u);
  const auto plain = At(kCx - 47, kCy), textured = At(kCx + 47, kCy);
  EXPECT_TRUE(Near(plain, textured.r, textured.g, textured.b, 2)) << plain << " against " << textured;
  // Each channel is 0.6 x colour + 0.4 x 255: red 0x3B is 59, so 35.4 + 102 = 137.4; green gives
  // 127.2 and blue 132.6.
  EXPECT_TRUE(Near(plain, 137, 127, 132, 2)) << plain;  // 0.6 of #3B2A33 over white
}

// Draws like a window: every frame, with no capture waiting.
class WindowedDraw : public RenderFixture {
 protected:
  // The base setup turns drawing every frame off. With it back on, StepFrames draws by itself, and
  // calling Draw() would draw a second time.
  void SetUp() override {
    RenderFixture::SetUp();
    render_->SetDrawEveryFrame(true);
  }
  // One frame, drawn once by the engine as a window's would be.
  void Frame() { harness_->StepFrames(1); }
  std::vector<eng::RenderSystem::Pixel> Row(int y) const {
    std::vector<eng::RenderSystem::Pixel> row;
    for (int x = 0; x < kW; ++x) row.push_back(At(x, y));
    return row;
  }
};

// Takes a row from a filtered draw as the reference, then holds the size for three windowed
// frames: no exact copy after the first two, one after the third. The row must still match, and
// flipping must add a second copy.
TEST_F(WindowedDraw, ArtHeldAtOneSizeIsCopiedFromAnExactPictureThatLooksTheSame) {
  // 2.3 times is between two size buckets: the bucket's picture is stretched to fit.
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0.3f, 0.1f, 0}, 2.3f);
  render_->SetDrawEveryFrame(false);
  Draw();  // as a capture draws it: filtered
  const auto stretched = Row(kCy);
  render_->SetDrawEveryFrame(true);
  for (int i = 1; i < 3; ++i) {
    Frame();
    EXPECT_EQ(render_->ExactTextureCount(), 0u) << "a size seen in " << i << " frames may be a zoom passing through";
  }
  Frame();
  EXPECT_EQ(render_->ExactTextureCount(), 1u);
  const auto exact = Row(kCy);
  for (int x = 0; x < kW; ++x)
    ASSERT_TRUE(Near(exact[x], stretched[x].r, stretched[x].g, stretched[x].b, 4))
        << "x " << x << ": " << exact[x] << " against " << stretched[x];
  // Mirrored is another picture, facing the other way.
  const int left = kCx - 10;
  // The art is about 36 pixels wide around x 165, so x 150 falls in its left half: red as drawn,
  // green once mirrored.
  EXPECT_TRUE(IsRed(At(left, kCy))) << At(left, kCy);
  s->SetFlipX(true);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(render_->ExactTextureCount(), 2u);
  EXPECT_TRUE(Near(At(left, kCy), 0, 255, 0, 8)) << At(left, kCy);
}

TEST_F(WindowedDraw, OpaqueArtReplacesWhatIsBehindOnlyAtFullAlpha) {
  camera_->Background = {0, 0, 1, 1};
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0, 0, 0}, 2);
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(render_->ExactTextureCount(), 1u);
  EXPECT_TRUE(Near(At(kCx - 8, kCy), 255, 0, 0)) << At(kCx - 8, kCy);
  s->SetAlpha(0.5f);
  Frame();
  // Half red over the blue background leaves 0.5 x 255 in both channels; art still copied as
  // opaque would read 255, 0, 0.
  EXPECT_TRUE(Near(At(kCx - 8, kCy), 128, 0, 127)) << At(kCx - 8, kCy);
}

TEST_F(WindowedDraw, AZoomDrawsTheNearestSizeMadeWhileTheNewSizeIsMade) {
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0, 0, 0}, 2);
  Frame();
  ASSERT_EQ(render_->ArtTextureCount(), 1u);
  s->transform().SetLocalScale({4, 4, 1});
  render_->HoldArtWorkersForTests(true);  // the new size stays in the making for this frame
  Frame();
  EXPECT_EQ(render_->ArtTextureCount(), 1u) << "the new size is still being made";
  // At scale 2 the art reaches about 16 pixels from the centre, at scale 4 about 31, so red at 20
  // shows the new size is drawn.
  EXPECT_TRUE(IsRed(At(kCx - 20, kCy))) << "drawn at its new size from the picture there is: " << At(kCx - 20, kCy);
  render_->HoldArtWorkersForTests(false);
  // Workers finish in their own time, so frames are stepped until the second texture appears. The
  // limit of 200 tries, 5 ms apart, turns a missing texture into a failed check instead of a hang.
  for (int i = 0; i < 200 && render_->ArtTextureCount() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frame();
  }
  EXPECT_EQ(render_->ArtTextureCount(), 2u);
}

// Counterpart of the zoom above with explicit draws: one Draw() after the scale change must
// already have the second texture, without polling.
TEST_F(RenderFixture, FramesForCapturesWaitForTheSizeTheyAskFor) {
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0, 0, 0}, 2);
  Draw();
  s->transform().SetLocalScale({4, 4, 1});
  Draw();
  EXPECT_EQ(render_->ArtTextureCount(), 2u);
  EXPECT_TRUE(IsRed(At(kCx - 20, kCy))) << At(kCx - 20, kCy);
}

TEST_F(WindowedDraw, ASceneChangeReleasesThePicturesTheNewSceneHasNoUseFor) {
  auto scene = [](const std::string& sprites) {
    // Sprites are appended right after the camera, so each sprite text starts with a comma. The
    // camera stands where the fixture's does, which keeps the pixel offsets valid.
    return R"({"objects": [{"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})" +
           sprites + "]}";
  };
  auto sprite = [](const std::string& name, const std::string& art, float x) {
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "scale": [2, 2, 1],
               "components": [{"type": "SpriteRenderer", "Sprite": ")" + art + R"("}]})";
  };
  // Art made of two rectangles is not a plain colour, so it needs a texture and shows in the
  // count.
  assets_.Write("art/other.svg", rendertest::HalvesSvg() + "<!-- another picture -->");
  assets_.Write("scenes/First.json", scene(sprite("A", "art/halves", -3) + sprite("B", "art/other", 3)));
  // The second scene shows only the first picture, at the same size; the other is hidden.
  assets_.Write("scenes/Second.json", scene(sprite("A", "art/halves", -3)));
  ASSERT_TRUE(harness_->LoadScene("First"));
  Frame();
  EXPECT_EQ(render_->ArtTextureCount(), 2u);
  ASSERT_TRUE(harness_->LoadScene("Second"));
  Frame();
  Frame();
  EXPECT_EQ(render_->ArtTextureCount(), 1u) << "the picture the new scene draws stays, the other goes";
  // Sprite A is centred near x 113 and about 31 pixels wide, so x 103 is in its red left half.
  EXPECT_TRUE(IsRed(At(kCx - 47 - 10, kCy))) << At(kCx - 57, kCy);
}

}  // namespace
