// The canvas: its commands drawn over the world, letterboxed into the output; texts with
// real font metrics; and the window-to-canvas mapping the UI relies on.
#include "RenderKit.h"
#include "engine/render/Letterbox.h"

namespace {
using namespace rendertest;
using eng::Vec2;

struct MapCase {
  Vec2 window, windowPoint, canvasPoint;
};

TEST(Letterbox, WindowPointsMapToCanvasPointsThroughTheFit) {
  const MapCase cases[] = {
      {{1600, 900}, {800, 450}, {800, 450}},  // the reference size: one to one
      {{800, 450}, {400, 225}, {800, 450}},   // half size
      {{1920, 1080}, {1920, 1080}, {1600, 900}},
      {{1000, 1000}, {500, 500}, {800, 450}},  // square: bars above and below
      {{1000, 1000}, {0, 218.75f}, {0, 0}},    // top-left corner of the canvas
      {{1000, 1000}, {0, 0}, {0, -350}},       // on the top bar: outside the canvas
      {{2000, 900}, {200, 0}, {0, 0}},         // wide: bars left and right
      {{2000, 900}, {100, 450}, {-100, 450}},
  };
  for (const MapCase& c : cases) {
    const Vec2 got = eng::WindowToCanvas(c.windowPoint, c.window);
    EXPECT_NEAR(got.x, c.canvasPoint.x, 1e-3) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(got.y, c.canvasPoint.y, 1e-3) << c.window.x << "x" << c.window.y;
    const Vec2 back = eng::CanvasToWindow(got, c.window);
    EXPECT_NEAR(back.x, c.windowPoint.x, 1e-3);
    EXPECT_NEAR(back.y, c.windowPoint.y, 1e-3);
  }
}

TEST(Letterbox, WindowWithoutAreaNeverDividesByZero) {
  const eng::Letterbox box = eng::ComputeLetterbox({0, 0});
  EXPECT_EQ(box.scale, 1);
  EXPECT_EQ(eng::WindowToCanvas({10, 20}, {0, 0}), (Vec2{10, 20}));
}

eng::CanvasCommand Quad(Vec2 center, Vec2 size, eng::Color color) {
  eng::CanvasCommand c;
  c.quad.center = center;
  c.quad.size = size;
  c.quad.color = color;
  return c;
}

TEST_F(RenderFixture, CanvasDrawsOverTheWorldInItsOwnOrder) {
  Sprite("Red", "art/red", {0, 0, 0}, 6);
  std::vector<eng::CanvasCommand> commands{Quad({800, 450}, {200, 200}, {0, 1, 0, 1}),
                                           Quad({850, 450}, {100, 100}, {0, 0, 1, 1})};
  eng::CanvasBridge::Get().collect = [&](std::vector<eng::CanvasCommand>& out) { out = commands; };
  Draw();
  // At 0.2 pixels per canvas unit the green square is 40 pixels, the blue one 20.
  EXPECT_TRUE(Near(At(150, 90), 0, 255, 0)) << At(150, 90);
  EXPECT_TRUE(Near(At(170, 90), 0, 0, 255)) << At(170, 90);
  EXPECT_TRUE(IsRed(At(160, 65))) << "the world shows around the canvas";
  EXPECT_EQ(render_->LastFrame().canvasQuads, 2);
}

TEST_F(RenderFixture, CanvasTakesTheOutputsShape) {
  // 4:3: the canvas grows to 1600 x 1200 and fills the output at 0.2 pixels a unit; squares
  // at its corners sit in the output's corners, not after a bar.
  std::vector<eng::CanvasCommand> commands{Quad({50, 50}, {100, 100}, {1, 1, 0, 1}),
                                           Quad({1550, 1150}, {100, 100}, {0, 1, 1, 1})};
  eng::CanvasBridge::Get().collect = [&](std::vector<eng::CanvasCommand>& out) { out = commands; };
  ASSERT_TRUE(render_->AttachOffscreen(320, 240));
  Draw();
  EXPECT_TRUE(Near(At(2, 2), 255, 255, 0)) << At(2, 2);
  EXPECT_TRUE(Near(At(317, 237), 0, 255, 255)) << At(317, 237);
  EXPECT_TRUE(Near(At(25, 25), 0, 0, 0)) << At(25, 25);
  // 19.5:9: 1950 x 900 at the same scale; the far corner is the output's.
  commands[1].quad.center = {1900, 850};
  ASSERT_TRUE(render_->AttachOffscreen(390, 180));
  Draw();
  EXPECT_TRUE(Near(At(2, 2), 255, 255, 0)) << At(2, 2);
  EXPECT_TRUE(Near(At(387, 177), 0, 255, 255)) << At(387, 177);
}

TEST_F(RenderFixture, FillAmountShowsTheLeftPartOnly) {
  std::vector<eng::CanvasCommand> commands{Quad({800, 450}, {400, 100}, {1, 1, 1, 1})};
  commands[0].quad.sprite = "art/white";
  commands[0].quad.fillAmount = 0.25f;
  eng::CanvasBridge::Get().collect = [&](std::vector<eng::CanvasCommand>& out) { out = commands; };
  Draw();
  // 80 pixels wide from x 120; a quarter is 120..140.
  EXPECT_TRUE(Near(At(125, 90), 255, 255, 255)) << At(125, 90);
  EXPECT_TRUE(Near(At(150, 90), 0, 0, 0)) << At(150, 90);
}

TEST_F(RenderFixture, TextsAreDrawnInTheirRectangleAndTheirTexturesReused) {
  eng::CanvasCommand c;
  c.kind = eng::CanvasCommand::Kind::Text;
  c.text.text = "MMMM";
  c.text.rectMin = {0, 0};
  c.text.rectSize = {800, 450};
  c.text.fontSize = 200;
  c.text.color = {1, 1, 1, 1};
  c.text.align = eng::TextAlign::UpperLeft;
  eng::CanvasBridge::Get().collect = [&](std::vector<eng::CanvasCommand>& out) { out = {c}; };
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(render_->LastFrame().texts, 1);
  EXPECT_EQ(render_->TextTextureCount(), 1u);
  auto white = [](eng::RenderSystem::Pixel p) { return p.r > 200 && p.g > 200; };
  int lit = 0, litOutside = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) (x < 160 && y < 90 ? lit : litOutside) += white(At(x, y)) ? 1 : 0;
  EXPECT_GT(lit, 50);
  EXPECT_EQ(litOutside, 0);
  // Coloured when drawn: the same texture serves another colour.
  c.text.color = {1, 0, 0, 1};
  Draw();
  EXPECT_EQ(render_->TextTextureCount(), 1u);
}

TEST_F(RenderFixture, FontMetricsReplaceTheEstimateAndAreGivenBack) {
  auto& bridge = eng::CanvasBridge::Get();
  const Vec2 estimateW = bridge.measure("WWWW", 40), estimateI = bridge.measure("iiii", 40);
  EXPECT_EQ(estimateW, estimateI) << "the estimate only counts bytes";
  render_->UseFontMetrics();
  const Vec2 w = bridge.measure("WWWW", 40), i = bridge.measure("iiii", 40);
  EXPECT_GT(w.x, 2 * i.x);
  EXPECT_NEAR(w.y, 40 * 1.16f, 4);
  EXPECT_NEAR(bridge.measure("a\nb", 40).y, 2 * w.y, 6) << "two lines";
  harness_.reset();
  EXPECT_EQ(bridge.measure("WWWW", 40), estimateW);
}

}  // namespace
