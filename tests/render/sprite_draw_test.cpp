// World sprites drawn offscreen and read back pixel by pixel.
#include <SDL_image.h>

#include "RenderKit.h"
#include "engine/core/Log.h"
#include "engine/render/Afterimage.h"
#include "engine/render/Art.h"
#include "engine/render/SdlDraw.h"

namespace {
using namespace rendertest;
using eng::Vec3;

// Middle of the frame, where the world origin lands while the camera's x and y are 0. Screen rows
// grow downwards, so a world point above the centre has a smaller row than kCy.
constexpr int kCx = kW / 2, kCy = kH / 2;

TEST_F(RenderFixture, SpriteShowsItsArtWhereItStandsAndNothingElse) {
  Sprite("Red", "art/red", {0, 0, 0});
  camera_->Background = {0, 0, 1, 1};
  Draw();
  EXPECT_TRUE(IsRed(At(kCx, kCy))) << At(kCx, kCy);
  // 3 units wide at 15.59 pixels per unit: about 47 pixels across the middle row.
  EXPECT_NEAR(RunWidth(kCy, IsRed), 47, 2);
  EXPECT_TRUE(Near(At(5, 5), 0, 0, 255)) << At(5, 5);
  EXPECT_EQ(render_->LastFrame().sprites, 1);
}

TEST_F(RenderFixture, SpriteMovesWithItsTransformAndTheCamera) {
  eng::SpriteRenderer* s = Sprite("Red", "art/red", {2, 1, 0}, 1);
  Draw();
  // (2, 1) is 31 pixels right of and 16 above the centre.
  EXPECT_TRUE(IsRed(At(kCx + 31, kCy - 16))) << At(kCx + 31, kCy - 16);
  EXPECT_FALSE(IsRed(At(kCx, kCy)));
  // The camera takes the sprite's x and y but keeps z at -10, so the depth of 10 and with it the
  // 15.59 pixels per unit stay as they were.
  camera_->transform().SetPosition({2, 1, -10});
  (void)s;
  Draw();
  EXPECT_TRUE(IsRed(At(kCx, kCy)));
}

// One pair of overlapping sprites. The camera looks along positive z from -10, so the smaller z is
// the nearer one: z 0 is at depth 10, z 5 at depth 15.
struct OrderCase {
  const char* what;
  int redOrder, blueOrder;
  float redZ, blueZ;
  bool redFirstCreated;
  bool redOnTop;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class DrawOrder : public RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, SortingOrderThenDepthThenCreation) {
  const OrderCase& c = GetParam();
  // Creation order is a parameter because it decides the result when sorting order and depth are
  // both equal. The two sprites share x and y, so the centre pixel alone tells which was drawn
  // last.
  if (c.redFirstCreated) {
    Sprite("Red", "art/red", {0, 0, c.redZ})->SetSortingOrder(c.redOrder);
    Sprite("Blue", "art/blue", {0, 0, c.blueZ})->SetSortingOrder(c.blueOrder);
  } else {
    Sprite("Blue", "art/blue", {0, 0, c.blueZ})->SetSortingOrder(c.blueOrder);
    Sprite("Red", "art/red", {0, 0, c.redZ})->SetSortingOrder(c.redOrder);
  }
  Draw();
  EXPECT_EQ(IsRed(At(kCx, kCy)), c.redOnTop) << c.what << ": " << At(kCx, kCy);
}

// In the first case red has order 1 at depth 15 and blue order 0 at depth 10, and red still covers
// blue. The last two cases differ only in which sprite is made first, and the expected winner
// flips with it.
INSTANTIATE_TEST_SUITE_P(Cases, DrawOrder,
                         ::testing::Values(OrderCase{"higher order wins although deeper", 1, 0, 5, 0, true, true},
                                           OrderCase{"lower order loses although nearer", 0, 1, 0, 5, true, false},
                                           OrderCase{"same order: nearer on top, made first", 0, 0, 0, 2, true, true},
                                           OrderCase{"same order: nearer on top, made last", 0, 0, 0, 2, false, true},
                                           OrderCase{"same order and depth: made last on top", 0, 0, 0, 0, true, false},
                                           OrderCase{"same order and depth: made last on top (red)", 0, 0, 0, 0, false,
                                                     true}));

// leftIsRed is the expected result after all three mirrorings are combined; the unmirrored art has
// its red half on the left.
struct FlipCase {
  const char* what;
  float scaleX;
  bool flipX;
  float rotation;
  bool leftIsRed;
};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.what; }

class Facing : public RenderFixture, public ::testing::WithParamInterface<FlipCase> {};

// A negative x scale, FlipX and a half turn about z each swap left and right on the middle row, so
// one of them shows the art mirrored and two cancel out.
TEST_P(Facing, NegativeScaleFlipAndHalfTurnMirrorTheArt) {
  const FlipCase& c = GetParam();
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0, 0, 0});
  s->transform().SetLocalScale({c.scaleX, 3, 1});
  s->transform().SetLocalEuler({0, 0, c.rotation});
  s->SetFlipX(c.flipX);
  Draw();
  // The sprite is about 47 pixels wide, so 12 pixels from the centre is roughly the middle of each
  // half, well away from the seam and the outer edges.
  const auto left = At(kCx - 12, kCy), right = At(kCx + 12, kCy);
  EXPECT_EQ(IsRed(left), c.leftIsRed) << c.what << ": " << left;
  // Both halves are checked because a sprite that is missing or red all over would satisfy one of
  // the two expectations in some cases, but not both.
  EXPECT_EQ(IsRed(right), !c.leftIsRed) << c.what << ": " << right;
}

INSTANTIATE_TEST_SUITE_P(Cases, Facing,
                         ::testing::Values(FlipCase{"as drawn", 3, false, 0, true},
                                           FlipCase{"negative x scale", -3, false, 0, false},
                                           FlipCase{"FlipX", 3, true, 0, false},
                                           FlipCase{"FlipX and negative scale cancel", -3, true, 0, true},
                                           FlipCase{"half turn", 3, false, 180, false},
                                           FlipCase{"half turn of a mirrored sprite", -3, false, 180, true}));

TEST_F(RenderFixture, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
  camera_->Background = {0, 0, 1, 1};
  Sprite("White", "art/white", {-3, 0, 0})->SetColor({0, 1, 0, 1});
  Sprite("Red", "art/red", {3, 0, 0})->SetAlpha(0.5f);
  Draw();
  // Three units times 15.59 is 47 pixels. The tint multiplies the art: white times (0, 1, 0) gives
  // pure green.
  EXPECT_TRUE(Near(At(kCx - 47, kCy), 0, 255, 0)) << At(kCx - 47, kCy);
  // Half of red 255 plus half of the blue background's 255 gives about (128, 0, 127).
  EXPECT_TRUE(Near(At(kCx + 47, kCy), 128, 0, 127)) << At(kCx + 47, kCy);
}

TEST_F(RenderFixture, SwitchedOffRendererAndHiddenObjectDrawNothing) {
  eng::SpriteRenderer* off = Sprite("Off", "art/red", {-3, 0, 0});
  eng::SpriteRenderer* hidden = Sprite("Hidden", "art/red", {3, 0, 0});
  Draw();
  // Both sprites must be seen first, or the later checks for their absence would also pass with
  // wrong pixel positions.
  ASSERT_TRUE(IsRed(At(kCx - 47, kCy)));
  ASSERT_TRUE(IsRed(At(kCx + 47, kCy)));
  // Two separate ways to hide a sprite: switching off the component, and deactivating the object
  // that holds it.
  off->SetEnabled(false);
  hidden->gameObject().SetActive(false);
  Draw();
  EXPECT_FALSE(IsRed(At(kCx - 47, kCy)));
  EXPECT_FALSE(IsRed(At(kCx + 47, kCy)));
  EXPECT_EQ(render_->LastFrame().sprites, 0);
  // Switched back on, it draws again: the renderer kept its state.
  off->SetEnabled(true);
  Draw();
  EXPECT_TRUE(IsRed(At(kCx - 47, kCy)));
}

TEST_F(RenderFixture, MissingSpriteDrawsNothingAndIsReportedOncePerPath) {
  Sprite("A", "art/nothing", {0, 0, 0});
  Sprite("B", "art/nothing", {2, 0, 0});
  Sprite("C", "art/absent", {-2, 0, 0});
  // Two frames with two sprites on the same missing path make several failed lookups, yet one log
  // line is expected for each distinct path.
  Draw();
  Draw();
  EXPECT_EQ(eng::Log::CountPrefix("Sprite not found: art/nothing"), 1);
  EXPECT_EQ(eng::Log::CountPrefix("Sprite not found: art/absent"), 1);
  EXPECT_TRUE(eng::Log::ContainsError("Sprite not found: art/nothing"));
  EXPECT_EQ(render_->LastFrame().sprites, 0);
  EXPECT_TRUE(Near(At(kCx, kCy), 0, 0, 0));
}

TEST_F(RenderFixture, DeeperSpritesLookSmallerAndSlideLessAsTheCameraMoves) {
  eng::SpriteRenderer* near = Sprite("Near", "art/red", {0, 2, 0}, 4);
  Sprite("Far", "art/blue", {0, -4, 10}, 4);  // depth 20: half the pixels per unit
  Draw();
  // The near sprite is 2 units up at 15.59 pixels per unit, the far one 4 units down at half that,
  // so both lie 31 pixels from the centre row. On separate rows, neither can hide the other's
  // edges.
  const int nearY = kCy - 31, farY = kCy + 31;
  EXPECT_NEAR(RunWidth(nearY, IsRed), 62, 2);
  auto isBlue = [](eng::RenderSystem::Pixel p) { return p.b > 200 && p.r < 60; };
  EXPECT_NEAR(RunWidth(farY, isBlue), 31, 2);
  // The camera moves 2 units right: the near sprite slides 31 pixels, the far one 16.
  auto leftEdge = [&](int y, auto match) {
    // Scans from the left border and gives the first matching column, or -1 when the row has none.
    for (int x = 0; x < kW; ++x)
      if (match(At(x, y))) return x;
    return -1;
  };
  const int nearBefore = leftEdge(nearY, IsRed), farBefore = leftEdge(farY, isBlue);
  camera_->transform().SetPosition({2, 0, -10});
  (void)near;
  Draw();
  // The sprites slide left as the camera goes right, so before minus after is positive: 2 x 15.59
  // is about 31 for the near one, 2 x 7.8 about 16 for the far one.
  EXPECT_NEAR(nearBefore - leftEdge(nearY, IsRed), 31, 1);
  EXPECT_NEAR(farBefore - leftEdge(farY, isBlue), 16, 1);
}

TEST_F(RenderFixture, AfterimageDrawsItsTrailSizeOfFadingCopiesBehind) {
  eng::SpriteRenderer* s = Sprite("Runner", "art/red", {-4, 0, 0}, 1);
  auto* trail = s->gameObject().AddComponent<eng::Afterimage>();
  trail->TrailSize = 3;
  trail->Interval = 0;  // a pose every frame
  // Each turn steps a frame before moving, so the trail takes the pose at the old place. The
  // sprite goes from x = -4 to x = 2 and leaves one pose at every unit on the way.
  for (int i = 0; i < 6; ++i) {
    harness_->StepFrames(1);
    s->transform().SetPosition(s->transform().Position() + Vec3{1, 0, 0});
  }
  harness_->StepFrames(1);
  render_->RenderFrame();
  EXPECT_EQ(render_->LastFrame().copies, 3);
  // The sprite stands at x = 2 now; the newest copy (alpha 0.5) one unit behind, the
  // oldest (alpha 1/6) three units behind; four units behind there is nothing.
  const auto sprite = At(kCx + 31, kCy), newest = At(kCx + 16, kCy), oldest = At(kCx - 16, kCy),
             gone = At(kCx - 31, kCy);
  EXPECT_TRUE(IsRed(sprite)) << sprite;
  // Half of 255 is 128, and a sixth is about 43. At scale 1 a copy is about 16 pixels wide, the
  // same as the spacing, so each sampled centre sees a single copy over black.
  EXPECT_NEAR(newest.r, 128, 3);
  EXPECT_NEAR(oldest.r, 43, 3);
  EXPECT_EQ(gone.r, 0);
  trail->TrailSize = 0;
  Draw();
  EXPECT_EQ(render_->LastFrame().copies, 0);
  EXPECT_EQ(At(kCx + 16, kCy).r, 0);
}

TEST_F(RenderFixture, CaptureWritesTheDrawnFrameAsPng) {
  Sprite("Red", "art/red", {0, 0, 0});
  const fs::path file = assets_.Root() / "shots" / "frame.png";
  bool written = false;
  // The request only queues the capture. The file is written and the callback run during the frame
  // stepped below.
  ASSERT_TRUE(render_->RequestCapture(file, [&](bool ok) { written = ok; }));
  render_->SetDrawEveryFrame(false);  // as headless: only the captured frame is drawn
  harness_->StepFrames(1);
  ASSERT_TRUE(written);
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, kW);
  EXPECT_EQ(png->h, kH);
  // Converting to ARGB8888 makes each pixel one Uint32 laid out as 0xAARRGGBB, whatever format the
  // PNG was loaded in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  // The pitch is in bytes and may include padding, so it is divided by 4 to count in Uint32 pixels
  // rather than using the width.
  const Uint32 centre = static_cast<Uint32*>(rgba->pixels)[kCy * rgba->pitch / 4 + kCx];
  EXPECT_EQ(centre, 0xFFFF0000u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  EXPECT_TRUE(eng::Log::Contains("Screenshot saved: " + file.generic_string()));
}

TEST_F(RenderFixture, CaptureWithoutTargetIsRefusedAndFailedWriteIsReported) {
  render_->DetachTarget();
  EXPECT_FALSE(render_->RequestCapture(assets_.Root() / "x.png"));
  ASSERT_TRUE(render_->AttachOffscreen(kW, kH));
  // Starts as true so that only a callback reporting failure can turn it false; a callback that is
  // not run fails the test too.
  bool result = true;
  // A folder where the file should be: the write fails and says so.
  fs::create_directories(assets_.Root() / "taken.png");
  // The request is still accepted, because the path is not tried until the frame is drawn; the
  // failure arrives through the callback and the log.
  ASSERT_TRUE(render_->RequestCapture(assets_.Root() / "taken.png", [&](bool ok) { result = ok; }));
  harness_->StepFrames(1);
  EXPECT_FALSE(result);
  EXPECT_EQ(eng::Log::CountPrefix("Screenshot failed: "), 1);
}

TEST_F(RenderFixture, SvgArtIsRasterisedPerSizeBucketNotPerSize) {
  // Two colours: one plain colour would be drawn as a rectangle, with no texture at all.
  eng::SpriteRenderer* s = Sprite("Halves", "art/halves", {0, 0, 0}, 2);
  for (int i = 0; i < 20; ++i) {
    // 2.00 to 2.19 times: within one step of 2^(1/4) the bucket changes at most once.
    s->transform().SetLocalScale({2 + 0.01f * i, 2 + 0.01f * i, 1});
    Draw();
  }
  EXPECT_GE(render_->ArtTextureCount(), 1u);
  EXPECT_LE(render_->ArtTextureCount(), 2u);
  // Buckets are quarter powers of two, rounded up: 1.5 falls in bucket 3, which is 2^(3/4) = 1.68.
  // The raster is thus at least as large as asked for, and less than 1.19 times larger, 2^(1/4)
  // being about 1.189.
  for (float scale : {1.0f, 1.5f, 3.0f, 5.0f}) {
    const int b = eng::ArtTextures::BucketOf(scale);
    EXPECT_GE(std::exp2(b / 4.0f), scale - 1e-4f);
    EXPECT_LT(std::exp2(b / 4.0f), scale * 1.19f);
  }
}

TEST_F(RenderFixture, SizeAndBoundsComeFromTheArtAtOneHundredPixelsPerUnit) {
  eng::SpriteRenderer* s = Sprite("Wide", "art/wide", {1, 2, 0}, 1);
  // Size() is in the sprite's own units and leaves out the transform's scale, while GetBounds()
  // below includes both scale and rotation.
  EXPECT_EQ(s->Size(), (eng::Vec2{2.5f, 1}));
  s->transform().SetLocalScale({2, 3, 1});
  s->transform().SetLocalEuler({0, 0, 90});
  const auto b = s->GetBounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4);
  EXPECT_NEAR(b.center.y, 2, 1e-4);
  // 5 x 3 turned a quarter: 3 wide, 5 high.
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4);
  // Extents are half sizes, so the height of 5 gives 2.5.
  EXPECT_NEAR(b.extents.y, 2.5f, 1e-4);
  // An explicit size replaces the one taken from the art; the scale of (2, 3) is still set and
  // does not show in Size().
  s->SetSize({1, 1});
  EXPECT_EQ(s->Size(), (eng::Vec2{1, 1}));
  // With art that cannot be found and a zero size there is nothing to measure, and Size() answers
  // zero.
  s->SetSprite("art/nothing");
  s->SetSize({0, 0});
  EXPECT_EQ(s->Size(), (eng::Vec2{0, 0}));
}

}  // namespace
