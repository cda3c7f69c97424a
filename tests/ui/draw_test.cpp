// What the canvases hand to the renderer: order, alpha through canvas groups, what is left
// out, and the geometry of quads and texts.
#include <gtest/gtest.h>

#include "tests/ui/UiTestKit.h"

using namespace eng;
using namespace uitest;

namespace {

// Reduces the commands to names in draw order, with texts marked by a prefix, so a whole frame can
// be compared with one list.
std::vector<std::string> Sprites(const std::vector<CanvasCommand>& cmds) {
  std::vector<std::string> out;
  for (const auto& c : cmds) out.push_back(c.kind == CanvasCommand::Kind::Quad ? c.quad.sprite : "text:" + c.text.text);
  return out;
}

class UiDraw : public ::testing::Test {
 protected:
  // Top (sort 2) is made first; Bottom and Mid share sort 0 and draw in the order they woke.
  void SetUp() override {
    holder = CreateObject("Holder");
    top = MakeCanvas("Top", 2);
    // Top hangs under a plain object, so a group placed on Holder reaches this canvas and neither
    // of the others.
    top->transform().SetParent(&holder->transform(), false);
    AddImage(MakeRect(top, "T"), "art/top");
    bottom = MakeCanvas("Bottom", 0);
    AddImage(bottom, "art/bg");
    a = MakeRect(bottom, "A");
    AddImage(a, "art/a");
    a1 = MakeRect(a, "A1");
    img1 = AddImage(a1, "art/a1");
    a2 = MakeRect(a, "A2");
    AddImage(a2, "art/a2");
    label = MakeRect(a2, "Label")->AddComponent<Text>();
    label->SetText("x");
    b = MakeRect(bottom, "B");
    AddImage(b, "art/b");
    mid = MakeCanvas("Mid", 0);
    AddImage(mid, "art/mid");
  }
  // As a member, the harness is built before SetUp creates objects and outlives the test body. The
  // pointers below do not own what they point to.
  Harness h;
  GameObject *holder, *top, *bottom, *a, *a1, *a2, *b, *mid;
  Image* img1;
  Text* label;
};

TEST_F(UiDraw, CanvasOrderThenTreeOrderDepthFirst) {
  using S = std::vector<std::string>;
  // A parent draws before its children, and a whole branch is finished before the next sibling:
  // A2's label comes ahead of B.
  EXPECT_EQ(Sprites(Collect()), (S{"art/bg", "art/a", "art/a1", "art/a2", "text:x", "art/b", "art/mid", "art/top"}));
  mid->GetComponent<Canvas>()->SetSortOrder(-1);
  // Moving A2 ahead of A1 takes its label along.
  a2->transform().SetAsFirstSibling();
  EXPECT_EQ(Sprites(Collect()), (S{"art/mid", "art/bg", "art/a", "art/a2", "text:x", "art/a1", "art/b", "art/top"}));
  // A canvas further down starts its own tree, drawn in its own order.
  GameObject* popup = CreateObject("Popup", &a->transform());
  // By its place in the tree the popup would draw inside A, but its sort order of 5 puts it after
  // Top, which has 2.
  popup->AddComponent<Canvas>()->SetSortOrder(5);
  AddImage(popup, "art/popup");
  EXPECT_EQ(Sprites(Collect()).back(), "art/popup");
  // What the renderer collects through the bridge is the same list.
  std::vector<CanvasCommand> bridged;
  CanvasBridge::Get().collect(bridged);
  EXPECT_EQ(Sprites(bridged), Sprites(Collect()));
}

TEST_F(UiDraw, AlphaMultipliesThroughCanvasGroups) {
  bottom->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  a->AddComponent<CanvasGroup>()->SetAlpha(0.4f);
  img1->SetAlpha(0.5f);
  holder->AddComponent<CanvasGroup>()->SetAlpha(0.25f);  // above a canvas, it still counts
  GameObject* popup = CreateObject("Popup", &a->transform());
  popup->AddComponent<Canvas>();
  AddImage(popup, "art/popup");
  const auto cmds = Collect();
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/bg")->color.a, 0.5f);
  // Bottom's group, A's group and the image's own alpha: 0.5 * 0.4 * 0.5 = 0.1.
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/a1")->color.a, 0.1f);
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/b")->color.a, 0.5f);
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/top")->color.a, 0.25f);
  // A nested canvas still takes the groups above it, 0.5 * 0.4 = 0.2, though it draws as a tree of
  // its own.
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/popup")->color.a, 0.2f);
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/mid")->color.a, 1.0f);
  for (const auto& c : cmds)
    if (c.kind == CanvasCommand::Kind::Text) {
      // The label is the one text here; it gets 0.5 * 0.4 from the groups, as A2 adds none.
      EXPECT_FLOAT_EQ(c.text.color.a, 0.2f);
    }
  EXPECT_EQ(QuadOf(cmds, "art/a1")->color.r, 1.0f);  // only alpha is multiplied
}

TEST_F(UiDraw, HiddenDisabledAndInvisibleAreLeftOut) {
  using S = std::vector<std::string>;
  a2->SetActive(false);
  a->GetComponent<Image>()->SetEnabled(false);  // its children still draw
  b->AddComponent<CanvasGroup>()->SetAlpha(0);
  img1->SetFillAmount(0);
  top->GetComponent<Canvas>()->SetEnabled(false);
  label->SetText("");
  // Each missing entry has its own cause: an inactive object, a disabled image, a group at alpha
  // 0, a fill of 0, a disabled canvas. The empty label is hidden by A2 for now.
  EXPECT_EQ(Sprites(Collect()), (S{"art/bg", "art/mid"}));
  a2->SetActive(true);
  // A2 is back but its text is still empty, so no text command appears.
  EXPECT_EQ(Sprites(Collect()), (S{"art/bg", "art/a2", "art/mid"}));
  mid->SetActive(false);
  bottom->SetActive(false);
  EXPECT_TRUE(Collect().empty());
}

TEST_F(UiDraw, QuadGeometryInCanvasUnits) {
  GameObject* g = MakeRect(mid, "G", {{100, -50}, {200, 100}});
  Image* img = AddImage(g, "art/g");
  img->SetFillAmount(0.25f);
  img->SetColor({0.5f, 0.6f, 0.7f, 0.8f});
  auto q = QuadOf(Collect(), "art/g");
  // The canvas centre is (800, 450) and canvas units count y downwards, so an offset of (100, -50)
  // lands at (900, 500).
  EXPECT_EQ(q->center, (Vec2{900, 500}));
  EXPECT_EQ(q->size, (Vec2{200, 100}));
  EXPECT_EQ(q->rotation, 0);
  EXPECT_EQ(q->fillAmount, 0.25f);
  EXPECT_EQ(q->color, (Color{0.5f, 0.6f, 0.7f, 0.8f}));
  EXPECT_FALSE(q->flipX);
  g->transform().SetLocalEuler({0, 0, 90});
  q = QuadOf(Collect(), "art/g");
  EXPECT_NEAR(q->rotation, 90, 1e-4);
  EXPECT_NEAR(q->size.x, 200, 1e-3);
  // The pivot is the rectangle's middle, so turning it leaves the centre in place.
  EXPECT_NEAR(q->center.x, 900, 1e-3);
  // Turned half-way about y (a card flip), it is drawn mirrored.
  g->transform().SetLocalEuler({0, 180, 0});
  q = QuadOf(Collect(), "art/g");
  EXPECT_TRUE(q->flipX);
  EXPECT_NEAR(q->rotation, 0, 1e-3);
  // The mirroring is carried by flipX, while the width stays positive.
  EXPECT_NEAR(q->size.x, 200, 1e-3);
  g->transform().SetLocalEuler({0, 60, 0});
  // Seen from the front, a turn of 60 degrees narrows the width by cos 60 = 0.5, from 200 to 100.
  EXPECT_NEAR(QuadOf(Collect(), "art/g")->size.x, 100, 1e-3);
}

TEST_F(UiDraw, TextGeometry) {
  // Anchors and pivot all sit at the top left corner, so the scale of 2 grows the rectangle away
  // from that corner and its minimum stays at (0, 0).
  GameObject* g = MakeRect(mid, "T", {{0, 0}, {300, 80}, {0, 1}, {0, 1}, {0, 1}});
  g->transform().SetLocalScale({2, 2, 1});
  Text* t = g->AddComponent<Text>();
  t->SetText("01:23:45");
  t->SetFontSize(40);
  t->SetAlignment(TextAlign::UpperRight);
  t->SetBold(true);
  const auto cmds = Collect();
  // Points into cmds, which therefore has to stay alive until the checks are done.
  const CanvasText* found = nullptr;
  for (const auto& c : cmds)
    if (c.kind == CanvasCommand::Kind::Text && c.text.text == "01:23:45") found = &c.text;
  ASSERT_TRUE(found);
  EXPECT_EQ(found->rectMin, (Vec2{0, 0}));
  EXPECT_EQ(found->rectSize, (Vec2{600, 160}));
  // Scale applies to the font as well as the rectangle: 40 * 2 = 80.
  EXPECT_EQ(found->fontSize, 80);
  EXPECT_EQ(found->align, TextAlign::UpperRight);
  EXPECT_TRUE(found->bold);
}

TEST_F(UiDraw, PreservedAspectFitsTheArtByThePivot) {
  GameObject* g = MakeRect(mid, "Wide", {{0, 0}, {100, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}});
  Image* img = AddImage(g, "art/wide");
  img->SetPreserveAspect(true);
  EXPECT_EQ(QuadOf(Collect(), "art/wide")->size, (Vec2{100, 100}));  // no sizes known: stretched
  auto& bridge = CanvasBridge::Get();
  bridge.spriteSize = [](const std::string& s) { return s == "art/wide" ? Vec2{200, 100} : Vec2{}; };
  auto q = QuadOf(Collect(), "art/wide");
  // The bridge is shared beyond this test, so the lookup is taken out as soon as the quad has been
  // collected.
  bridge.spriteSize = nullptr;
  // Art of 200 by 100 must shrink by half to fit a width of 100, leaving a height of 50.
  EXPECT_EQ(q->size, (Vec2{100, 50}));
  // The top edge stays at 450, and half the new height below it is 475.
  EXPECT_EQ(q->center, (Vec2{800, 475}));  // kept against the pivot at the top edge
}

TEST_F(UiDraw, AnimationClipsDriveImagesAsSpriteTargets) {
  // The frame and its alpha are set through the interface alone, and the quad must still show
  // both.
  SpriteTarget* target = img1;
  target->SetSpriteFrame("art/hp_on_1");
  target->SetFrameAlpha(0.3f);
  EXPECT_FLOAT_EQ(target->FrameAlpha(), 0.3f);
  const auto cmds = Collect();
  // The new frame has taken the place of art/a1; the check also guards the read on the next line.
  ASSERT_TRUE(QuadOf(cmds, "art/hp_on_1"));
  EXPECT_FLOAT_EQ(QuadOf(cmds, "art/hp_on_1")->color.a, 0.3f);
}

}  // namespace
