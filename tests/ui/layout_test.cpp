// Layout rectangles: anchors, pivots, sizes and positions, nested, turned and scaled.
#include <gtest/gtest.h>

#include "tests/ui/UiTestKit.h"

using namespace eng;
using namespace uitest;

namespace {

// The tolerance is a thousandth of a canvas unit, enough for float rounding in the layout. `what`
// names the table row, since many cases share these four checks.
void ExpectRect(const ui::Rect& r, Vec2 min, Vec2 size, const char* what) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
  EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
  EXPECT_NEAR(r.size.x, size.x, 1e-3) << what;
  EXPECT_NEAR(r.size.y, size.y, 1e-3) << what;
}

// The input is written y up and the expected result y down, so expected tops are measured from the
// canvas's upper edge. For "bottom-left corner" the child spans 20 to 120 above the bottom, and
// its top is 900 - 120 = 780.
struct LayoutCase {
  const char* name;
  // In order: anchored position, size added to the anchor span, lower anchor, upper anchor, pivot.
  // Values left out keep a centred 100 x 100 box. "stretched with margins" has anchors spanning
  // 1600 x 900 and a size of (-100, -50), which leaves 1500 x 850.
  RectSpec child;
  Vec2 min, size;  // expected canvas rectangle (y down)
};

// Children of the canvas itself (1600 x 900).
const LayoutCase kOnCanvas[] = {
    {"centred", {}, {750, 400}, {100, 100}},
    {"bottom-left corner", {{10, 20}, {200, 100}, {0, 0}, {0, 0}, {0, 0}}, {10, 780}, {200, 100}},
    {"top-right corner", {{-10, -20}, {300, 50}, {1, 1}, {1, 1}, {1, 1}}, {1290, 20}, {300, 50}},
    {"stretched with margins", {{0, 0}, {-100, -50}, {0, 0}, {1, 1}}, {50, 25}, {1500, 850}},
    {"top band", {{0, 0}, {0, 120}, {0, 1}, {1, 1}, {0.5f, 1}}, {0, 0}, {1600, 120}},
    {"pivot top-left at centre", {{0, 0}, {100, 50}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}}, {800, 450}, {100, 50}},
    {"above the screen", {{0, 1000}, {400, 300}}, {600, -700}, {400, 300}},
    {"stretched anchors offset by position",
     {{30, -40}, {0, 0}, {0.25f, 0.25f}, {0.75f, 0.75f}},
     {430, 265},
     {800, 450}},
};

TEST(UiLayout, RectanglesOnTheCanvas) {
  Harness h;
  GameObject* canvas = MakeCanvas("Canvas");
  for (const LayoutCase& c : kOnCanvas) {
    // The earlier cases stay on the canvas as siblings, so this also needs each rectangle to be
    // independent of its neighbours. No frame is stepped before the rectangle is read.
    GameObject* g = MakeRect(canvas, c.name, c.child);
    ExpectRect(*ui::CanvasRect(*g), c.min, c.size, c.name);
  }
  ExpectRect(*ui::CanvasRect(*canvas), {0, 0}, {1600, 900}, "the canvas");
}

// Children of a 400 x 200 panel whose bottom-left corner is at (100, 100) from the canvas's
// bottom-left: canvas x 100..500, y 600..800.
const LayoutCase kInPanel[] = {
    {"top-right of the panel", {{0, 0}, {50, 50}, {1, 1}, {1, 1}, {1, 1}}, {450, 600}, {50, 50}},
    {"filling the panel", {{0, 0}, {0, 0}, {0, 0}, {1, 1}}, {100, 600}, {400, 200}},
    {"left half", {{0, 0}, {0, 0}, {0, 0}, {0.5f, 1}}, {100, 600}, {200, 200}},
    {"centred, moved down", {{0, -150}, {100, 100}}, {250, 800}, {100, 100}},
};

TEST(UiLayout, RectanglesInsideAParent) {
  Harness h;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = MakeRect(canvas, "Panel", {{100, 100}, {400, 200}, {0, 0}, {0, 0}, {0, 0}});
  for (const LayoutCase& c : kInPanel) {
    GameObject* g = MakeRect(panel, c.name, c.child);
    // A child is not clipped to its parent. "centred, moved down" has its centre at 200 - 150 = 50
    // above the canvas bottom, so it covers y 800..900, just below the panel.
    ExpectRect(*ui::CanvasRect(*g), c.min, c.size, c.name);
  }
  // Without a RectTransform an object fills its parent.
  GameObject* plain = CreateObject("Plain", &panel->transform());
  ExpectRect(*ui::CanvasRect(*plain), {100, 600}, {400, 200}, "plain");
  EXPECT_EQ(panel->GetComponent<RectTransform>()->Height(), 200);
}

TEST(UiLayout, TransformTurnsScalesAndOffsetsAboutThePivot) {
  Harness h;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* turned = MakeRect(canvas, "Turned", {{0, 0}, {200, 100}});
  turned->transform().SetLocalEuler({0, 0, 90});
  // The result is the upright box around the turned rectangle: about the centre (800, 450), 200 x
  // 100 becomes 100 x 200.
  ExpectRect(*ui::CanvasRect(*turned), {750, 350}, {100, 200}, "turned a quarter");

  GameObject* parent = MakeRect(canvas, "Scaled", {});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = MakeRect(parent, "Child", {{25, 0}, {10, 10}});
  // The parent's scale multiplies both the child's offset and its size: the centre moves 25 x 2 =
  // 50 right to x 850, and 20 x 20 around it starts at (840, 440).
  ExpectRect(*ui::CanvasRect(*child), {840, 440}, {20, 20}, "inside a doubled parent");

  // A shake or a move of the transform shifts the rectangle in canvas units, y up.
  GameObject* shaken = MakeRect(canvas, "Shaken", {});
  shaken->transform().SetLocalPosition({5, -5, 0});
  ExpectRect(*ui::CanvasRect(*shaken), {755, 405}, {100, 100}, "offset");
  // The pivot stays put while the scale grows the rectangle away from it.
  GameObject* corner = MakeRect(canvas, "Corner", {{0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0}});
  corner->transform().SetLocalScale({3, 3, 1});
  // The pivot is the canvas's bottom-left corner, y 900 when counted down, so a tripled height
  // reaches up to 900 - 300 = 600.
  ExpectRect(*ui::CanvasRect(*corner), {0, 600}, {300, 300}, "scaled from its corner");
}

TEST(UiLayout, CanvasPositionRoundTrips) {
  Harness h;
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = MakeRect(canvas, "Panel", {{-300, 100}, {400, 400}});
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  panel->transform().SetLocalEuler({0, 0, 30});
  GameObject* mark = MakeRect(panel, "Gold_Coin", {{60, -20}, {40, 40}, {0, 1}, {0, 1}});
  GameObject* effect = MakeRect(canvas, "LevelClear_Effect", {{0, 0}, {80, 80}, {1, 0}, {1, 0}});
  auto* rt = effect->GetComponent<RectTransform>();
  // The two objects have different parents and anchors, and the panel is also turned and halved.
  // Equal canvas positions therefore need the whole chain applied in one direction and undone in
  // the other.
  rt->SetCanvasPosition(mark->GetComponent<RectTransform>()->CanvasPosition());
  const Vec2 a = rt->CanvasPosition(), b = mark->GetComponent<RectTransform>()->CanvasPosition();
  EXPECT_NEAR(a.x, b.x, 1e-2);
  EXPECT_NEAR(a.y, b.y, 1e-2);
  // A canvas point straight to a canvas child: pivot at (100, 800) from the top-left.
  rt->SetCanvasPosition({100, 800});
  // The effect is anchored to the canvas's bottom-right corner, (1600, 900) counted down. The
  // point (100, 800) thus lies 1500 to its left and 100 above it.
  EXPECT_NEAR(rt->AnchoredPosition().x, 100 - 1600, 1e-3);
  EXPECT_NEAR(rt->AnchoredPosition().y, 100, 1e-3);
}

TEST(UiLayout, OnlyObjectsUnderACanvasHaveACanvasRect) {
  Harness h;
  GameObject* loose = CreateObject("Loose");
  loose->AddComponent<RectTransform>();
  // A RectTransform alone is not enough: with no canvas above it the result is empty, which is why
  // the other tests may dereference theirs.
  EXPECT_FALSE(ui::CanvasRect(*loose));
  // A hidden object is still laid out.
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* hidden = MakeRect(canvas, "Hidden", {{0, 100}, {50, 50}});
  hidden->SetActive(false);
  ExpectRect(*ui::CanvasRect(*hidden), {775, 325}, {50, 50}, "hidden");
}

}  // namespace
