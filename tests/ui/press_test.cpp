// Where a press lands: the topmost raycast target, the widget above it, and what a click is.
#include <gtest/gtest.h>

#include "tests/ui/UiTestKit.h"

using namespace eng;
using namespace uitest;

namespace {

// Two overlapping buttons on one canvas (High drawn after Low) and a button on a canvas of
// higher sort order that is created first.
class UiPress : public ::testing::Test {
 protected:
  void SetUp() override {
    probeObj = CreateObject("Probe");
    probe = probeObj->AddComponent<Probe>();
    front = MakeCanvas("Front", 1);
    back = MakeCanvas("Back", 0);
    low = MakeButton(back, "Low", {{0, 0}, {200, 200}}, *probeObj);               // x 700..900, y 350..550
    high = MakeButton(back, "High", {{100, 0}, {200, 200}}, *probeObj);           // x 800..1000
    frontBtn = MakeButton(front, "FrontBtn", {{0, 150}, {200, 200}}, *probeObj);  // y 200..400
  }
  std::vector<std::string> TapAt(Vec2 p) {
    probe->calls.clear();
    Tap(h, p);
    return probe->calls;
  }
  using Calls = std::vector<std::string>;

  Harness h;
  GameObject* probeObj = nullptr;
  Probe* probe = nullptr;
  GameObject *front = nullptr, *back = nullptr;
  Button *low = nullptr, *high = nullptr, *frontBtn = nullptr;
};

const Vec2 kOverlap{850, 450}, kLowOnly{750, 450}, kHighOnly{950, 450}, kEmpty{100, 100}, kUnderFront{750, 375};

TEST_F(UiPress, GoesToTheTopmostButtonOnly) {
  struct Case {
    Vec2 at;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {kOverlap, {"High down", "High"}},
      {kLowOnly, {"Low down", "Low"}},
      {kHighOnly, {"High down", "High"}},
      {kEmpty, {}},
      {kUnderFront, {"FrontBtn down", "FrontBtn"}},  // a higher canvas wins over tree order
  };
  for (const Case& c : cases) EXPECT_EQ(TapAt(c.at), c.expected) << c.at.x << "," << c.at.y;
}

TEST_F(UiPress, HiddenObjectsAndDisabledGraphicsAreLookedThrough) {
  high->gameObject().SetActive(false);
  EXPECT_EQ(TapAt(kOverlap), (Calls{"Low down", "Low"}));
  high->gameObject().SetActive(true);
  high->gameObject().GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(TapAt(kOverlap), (Calls{"Low down", "Low"}));
  front->SetActive(false);
  EXPECT_EQ(TapAt(kUnderFront), (Calls{"Low down", "Low"}));
}

TEST_F(UiPress, RaycastTargetsBlockWhatLiesBelow) {
  GameObject* cover = MakeRect(back, "Cover", {{0, 0}, {400, 400}});
  Image* img = AddImage(cover);
  EXPECT_EQ(TapAt(kLowOnly), Calls{});
  EXPECT_EQ(ui::Raycast(kLowOnly), cover);
  img->SetRaycastTarget(false);
  EXPECT_EQ(TapAt(kLowOnly), (Calls{"Low down", "Low"}));
  // A text counts as well.
  cover->AddComponent<Text>()->SetText("veil");
  EXPECT_EQ(TapAt(kLowOnly), Calls{});
}

TEST_F(UiPress, PressOnAChildGraphicBubblesToItsButton) {
  GameObject* label = MakeRect(&low->gameObject(), "Label", {{-50, 0}, {60, 40}});  // x 720..780
  label->AddComponent<Text>()->SetText("Go");
  EXPECT_EQ(TapAt({750, 450}), (Calls{"Low down", "Low"}));
  // The nearest enabled widget up from the graphic takes it; a disabled one passes it on.
  GameObject* inner = MakeRect(&low->gameObject(), "Inner", {{0, 0}, {40, 40}});  // x 780..820
  AddImage(inner);
  Button* innerBtn = inner->AddComponent<Button>();
  innerBtn->onClick.Add(*probeObj, "Note", std::string("Inner"));
  EXPECT_EQ(TapAt({790, 450}), Calls{"Inner"});
  EXPECT_EQ(TapAt({810, 450}), (Calls{"High down", "High"}));  // High is drawn after Low's children
  innerBtn->SetEnabled(false);
  EXPECT_EQ(TapAt({790, 450}), (Calls{"Low down", "Low"}));
}

TEST_F(UiPress, ANonInteractableButtonSwallowsThePress) {
  high->SetInteractable(false);
  EXPECT_EQ(TapAt(kOverlap), Calls{});
  EXPECT_EQ(TapAt(kHighOnly), Calls{});
  EXPECT_EQ(TapAt(kLowOnly), (Calls{"Low down", "Low"}));
}

TEST_F(UiPress, CanvasGroupsDecideInteractionAndRaycasts) {
  // A panel over Low whose group is not interactable: its own button does nothing and the
  // panel still stops the press from reaching Low.
  GameObject* panel = MakeRect(back, "Panel", {{-100, 0}, {200, 200}});  // x 600..800
  AddImage(panel);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Button* inPanel = MakeButton(panel, "InPanel", {{0, 0}, {100, 100}}, *probeObj);  // x 650..750
  EXPECT_EQ(TapAt({700, 450}), Calls{});
  EXPECT_EQ(TapAt({760, 450}), Calls{});
  EXPECT_FALSE(inPanel->IsInteractable());
  EXPECT_EQ(ui::Click(inPanel->gameObject()), ui::ClickResult::NotInteractable);
  // At alpha 0 it still blocks; once it stops blocking raycasts, the press reaches Low.
  group->SetAlpha(0);
  EXPECT_EQ(TapAt({760, 450}), Calls{});
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(TapAt({760, 450}), (Calls{"Low down", "Low"}));
  EXPECT_EQ(TapAt({700, 450}), (Calls{"Low down", "Low"}));
  // A group above the canvas object reaches into the canvas.
  auto* outer = back->AddComponent<CanvasGroup>();
  outer->SetInteractable(false);
  EXPECT_EQ(TapAt(kLowOnly), Calls{});
  outer->SetEnabled(false);  // a disabled group has no say
  EXPECT_EQ(TapAt(kLowOnly), (Calls{"Low down", "Low"}));
}

TEST_F(UiPress, AClickIsDownAndUpOnTheSameButton) {
  Press(kLowOnly);
  h.StepFrames(1);
  EXPECT_EQ(probe->calls, Calls{"Low down"});
  EXPECT_TRUE(low->IsPressed());
  Release(kHighOnly);
  h.StepFrames(1);
  EXPECT_EQ(probe->calls, Calls{"Low down"});
  EXPECT_FALSE(low->IsPressed());
  // Sliding off and back on keeps the press; the look follows the pointer.
  probe->calls.clear();
  Press(kLowOnly);
  Move(kEmpty);
  h.StepFrames(1);
  EXPECT_FALSE(low->IsPressed());
  Move({720, 420});
  h.StepFrames(1);
  EXPECT_TRUE(low->IsPressed());
  Release({720, 420});
  h.StepFrames(1);
  EXPECT_EQ(probe->calls, (Calls{"Low down", "Low"}));
  // Made non-interactable while held: no click.
  probe->calls.clear();
  Press(kLowOnly);
  h.StepFrames(1);
  low->SetInteractable(false);
  Release(kLowOnly);
  h.StepFrames(1);
  EXPECT_EQ(probe->calls, Calls{"Low down"});
}

TEST_F(UiPress, ClicksArriveBeforeTheFramesUpdate) {
  Press(kLowOnly);
  Release(kLowOnly);
  h.StepFrames(1);
  EXPECT_EQ(probe->clicksSeenByUpdate, 2);
}

TEST_F(UiPress, PressedAndDisabledLooks) {
  const std::string sprite = "art/Low";
  EXPECT_EQ(QuadOf(Collect(), sprite)->color, Color{});
  Press(kLowOnly);
  h.StepFrames(1);
  EXPECT_EQ(QuadOf(Collect(), sprite)->color, low->PressedColor());
  Release(kLowOnly);
  h.StepFrames(1);
  EXPECT_EQ(QuadOf(Collect(), sprite)->color, Color{});
  low->SetInteractable(false);
  EXPECT_EQ(QuadOf(Collect(), sprite)->color, low->DisabledColor());
  // The scale look shrinks the button and its children about its pivot while held.
  low->SetInteractable(true);
  low->SetTransition(Transition::Scale);
  Press(kLowOnly);
  h.StepFrames(1);
  const auto q = QuadOf(Collect(), sprite);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->color, Color{});
  EXPECT_NEAR(q->size.x, 180, 1e-3);
  EXPECT_NEAR(q->center.x, 800, 1e-3);
  // The pointer still meets the button's full rectangle.
  Release({702, 450});
  h.StepFrames(1);
  EXPECT_EQ(probe->calls.back(), "Low");
}

TEST_F(UiPress, HandlersMayHideOrDestroyTheCanvas) {
  back->AddComponent<Probe>();
  low->onPress.Add(*back, "HideSelf");
  Tap(h, kLowOnly);  // hidden by the press: the release finds nothing to click
  EXPECT_EQ(probe->calls, Calls{"Low down"});
  EXPECT_EQ(low->IsPressed(), false);
  back->SetActive(true);
  low->onPress.calls.pop_back();
  low->onClick.Add(*back, "DestroySelf");
  EXPECT_EQ(TapAt(kLowOnly), (Calls{"Low down", "Low"}));
  h.StepFrames(1);
  EXPECT_EQ(TapAt(kLowOnly), Calls{});
  EXPECT_EQ(TapAt(kUnderFront), (Calls{"FrontBtn down", "FrontBtn"}));
}

TEST_F(UiPress, ProgrammaticClickTakesTheSamePath) {
  EXPECT_EQ(ui::Click(high->gameObject()), ui::ClickResult::Clicked);
  EXPECT_EQ(probe->calls, (Calls{"High down", "High"}));
  EXPECT_EQ(ui::Click(low->gameObject()), ui::ClickResult::Covered);  // its centre is on High's edge
  high->gameObject().SetActive(false);
  EXPECT_EQ(ui::Click(high->gameObject()), ui::ClickResult::Hidden);
  EXPECT_EQ(ui::Click(low->gameObject()), ui::ClickResult::Clicked);
  GameObject* cover = MakeRect(back, "Cover", {{0, 0}, {50, 50}});
  AddImage(cover);
  EXPECT_EQ(ui::Click(low->gameObject()), ui::ClickResult::Covered);
  cover->SetActive(false);
  low->SetInteractable(false);
  EXPECT_EQ(ui::Click(low->gameObject()), ui::ClickResult::NotInteractable);
  EXPECT_EQ(ui::Click(*probeObj), ui::ClickResult::Hidden);  // not on any canvas
  EXPECT_EQ(probe->calls, (Calls{"High down", "High", "Low down", "Low"}));
}

// A finger can only tap what is drawn on the screen: the checks a scripted tap makes, and
// that a failed one presses nothing.
TEST_F(UiPress, TapsReachOnlyWhatAFingerCould) {
  Button* far = MakeButton(back, "Far", {{0, -700}, {100, 100}}, *probeObj);  // below the canvas
  const ui::TapCheck offscreen = ui::CanTap(far->gameObject());
  EXPECT_EQ(offscreen.result, ui::ClickResult::OffScreen);
  EXPECT_GT(offscreen.point.y, 900);
  EXPECT_EQ(ui::Click(far->gameObject()), ui::ClickResult::OffScreen);

  // Faded out to nothing, or its canvas switched off: not shown.
  auto* group = high->gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  EXPECT_EQ(ui::Click(high->gameObject()), ui::ClickResult::Hidden);
  group->SetAlpha(0.5f);
  EXPECT_EQ(ui::CanTap(high->gameObject()).result, ui::ClickResult::Clicked);
  back->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(ui::Click(high->gameObject()), ui::ClickResult::Hidden);
  EXPECT_EQ(probe->calls, Calls{});
  EXPECT_FALSE(high->IsPressed());
  EXPECT_STREQ(ui::Describe(ui::ClickResult::OffScreen), "off the screen");
}

}  // namespace

// The canvas takes the screen's shape: what is anchored to an edge sits at that edge, and a
// tap reaches everything the wider screen shows and nothing the narrower one cuts off.
TEST_F(UiPress, TheCanvasTakesTheScreensShape) {
  Button* corner = MakeButton(back, "Corner", {{-60, 60}, {100, 100}, {1, 0}, {1, 0}}, *probeObj);  // bottom right
  Button* wide = MakeButton(back, "Wide", {{950, 300}, {100, 100}}, *probeObj);  // 950 right of the middle
  Button* tall = MakeButton(back, "Tall", {{-300, 550}, {100, 100}}, *probeObj);  // 550 above the middle
  struct Case {
    Vec2 screen;
    Vec2 corner;  // the centre of the corner button, canvas units
    ui::ClickResult wide, tall;
  };
  const Case cases[] = {
      {{1600, 900}, {1540, 840}, ui::ClickResult::OffScreen, ui::ClickResult::OffScreen},
      {{1950, 900}, {1890, 840}, ui::ClickResult::Clicked, ui::ClickResult::OffScreen},  // 19.5:9
      {{2340, 1080}, {1890, 840}, ui::ClickResult::Clicked, ui::ClickResult::OffScreen},
      {{1200, 900}, {1540, 1140}, ui::ClickResult::OffScreen, ui::ClickResult::Clicked},  // 4:3
      {{1024, 768}, {1540, 1140}, ui::ClickResult::OffScreen, ui::ClickResult::Clicked},
  };
  Platform& platform = Engine::Current().GetPlatform();
  for (const Case& c : cases) {
    platform.screenSize = c.screen;
    const std::string shape = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    const ui::TapCheck check = ui::CanTap(corner->gameObject());
    EXPECT_EQ(check.result, ui::ClickResult::Clicked) << shape;
    EXPECT_NEAR(check.point.x, c.corner.x, 1e-2) << shape;
    EXPECT_NEAR(check.point.y, c.corner.y, 1e-2) << shape;
    EXPECT_EQ(TapAt(c.corner), (Calls{"Corner down", "Corner"})) << shape;
    // Low stays in the middle of the screen whatever its shape.
    const Vec2 middle = ui::CanTap(low->gameObject()).point;
    EXPECT_NEAR(middle.x, Canvas::Size().x / 2, 1e-2) << shape;
    EXPECT_NEAR(middle.y, Canvas::Size().y / 2, 1e-2) << shape;
    EXPECT_EQ(ui::CanTap(wide->gameObject()).result, c.wide) << shape;
    EXPECT_EQ(ui::CanTap(tall->gameObject()).result, c.tall) << shape;
  }
  platform.screenSize = {1600, 900};
}
