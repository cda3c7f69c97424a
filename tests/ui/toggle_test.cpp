// Toggles: the state, the value-change list with its dynamic argument, the check mark, and
// the same configured from scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/ui/UiTestKit.h"

using namespace eng;
using namespace uitest;
using Calls = std::vector<std::string>;

namespace {

// A toggle that starts on, with its check mark as a child. The 80 by 80 box is centred on the 1600
// by 900 canvas, so it covers x 760..840, y 410..490, and taps at (800, 450) hit its middle.
class UiToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    probeObj = CreateObject("Probe");
    probe = probeObj->AddComponent<Probe>();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeRect(canvas, "Sound_TG", {{0, 0}, {80, 80}});
    AddImage(box, "art/box");
    GameObject* check = MakeRect(box, "Check", {{0, 0}, {60, 60}});
    Image* mark = AddImage(check, "art/check");
    toggle = box->AddComponent<Toggle>();
    toggle->SetCheckGraphic(mark);
    // The stored true is only a placeholder: once passDynamic is set, the entry gets the toggle's
    // new state instead, so switching off notes "flag off".
    toggle->onValueChanged.Add(*probeObj, "SetFlag", true);
    // Must directly follow the Add it belongs to, since back() is whichever entry was added last.
    toggle->onValueChanged.calls.back().passDynamic = true;
    // Not dynamic, so it notes the same fixed text whichever way the toggle goes. Being second, it
    // also shows that entries run in the order they were added.
    toggle->onValueChanged.Add(*probeObj, "Note", std::string("Click_Toggle"));
  }
  // Built with the fixture, so it already exists when SetUp creates objects.
  Harness h;
  GameObject* probeObj = nullptr;
  Probe* probe = nullptr;
  Toggle* toggle = nullptr;
};

TEST_F(UiToggle, ClickFlipsAndPassesTheNewStateToDynamicEntries) {
  ASSERT_TRUE(toggle->IsOn());
  Tap(h, {800, 450});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(probe->calls, (Calls{"flag off", "Click_Toggle"}));
  // Click delivers within the call, so no frame is stepped before the state is checked.
  EXPECT_EQ(ui::Click(toggle->gameObject()), ui::ClickResult::Clicked);
  EXPECT_TRUE(toggle->IsOn());
  // Nothing clears the probe between the two clicks, so the list holds both changes, two notes
  // each.
  EXPECT_EQ(probe->calls, (Calls{"flag off", "Click_Toggle", "flag on", "Click_Toggle"}));
}

TEST_F(UiToggle, SettingTheStateNotifiesOnlyOnAChange) {
  toggle->SetIsOn(true);
  // Puts the toggle off silently, so that the next SetIsOn(true) is a real change; the first one,
  // made while already on, was not.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_TRUE(probe->calls.empty());
  toggle->SetIsOn(true);
  EXPECT_EQ(probe->calls, (Calls{"flag on", "Click_Toggle"}));
  // A toggle that cannot be used keeps its state.
  toggle->SetInteractable(false);
  Tap(h, {800, 450});
  EXPECT_TRUE(toggle->IsOn());
  // Still the two notes from the one real change; the tap added none.
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(UiToggle, CheckMarkIsDrawnOnlyWhileOn) {
  EXPECT_TRUE(QuadOf(Collect(), "art/check"));
  // The silent setter skips the event list but must still update the mark.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(QuadOf(Collect(), "art/check"));
  EXPECT_TRUE(QuadOf(Collect(), "art/box"));
  Tap(h, {800, 450});  // the hidden mark's place still belongs to the toggle
  EXPECT_TRUE(QuadOf(Collect(), "art/check"));
}

// The toggle's Graphic names its own child by full path, although that child comes later in the
// text, so references can only be resolved once the objects exist. Of the two change entries, one
// takes the new state and the other a fixed argument.
const char* kScene = R"({
  "objects": [
    {"name": "Probe", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "SortOrder": 3}],
     "children": [
      {"name": "Quality_TG",
       "components": [
         {"type": "RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1], "Pivot": [0, 1],
          "SizeDelta": [120, 60], "AnchoredPosition": [40, -40]},
         {"type": "Image", "Sprite": "art/box", "Color": "#FFFFFF80"},
         {"type": "Toggle", "IsOn": false, "Graphic": "Canvas/Quality_TG/Check", "Transition": "None",
          "OnValueChanged": [{"target": "Probe", "op": "SetFlag", "dynamic": true},
                             {"target": "Probe", "op": "Note", "arg": "fixed"}]}],
       "children": [
         {"name": "Check", "components": [
           {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-20, -20]},
           {"type": "Image", "Sprite": "art/check", "RaycastTarget": false}]},
         {"name": "Label", "components": [
           {"type": "Text", "Text": "화질", "FontSize": 24, "Alignment": "LowerRight", "Bold": true}]}]}]}
  ]
})";

TEST(UiToggleScene, ConfiguredFromSceneData) {
  Harness h;
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("UiToggle", nlohmann::json::parse(kScene)));
  h.StepFrames(1);
  GameObject* tg = FindObject("Canvas/Quality_TG");
  ASSERT_TRUE(tg);
  Toggle* toggle = tg->GetComponent<Toggle>();
  Probe* probe = FindObject("Probe")->GetComponent<Probe>();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(toggle->CheckGraphic(), FindObject("Canvas/Quality_TG/Check")->GetComponent<Image>());
  // Anchor and pivot are both the top left corner and offsets count upwards, while canvas
  // coordinates count down from the top: an offset of (40, -40) puts the corner at (40, 40).
  EXPECT_EQ(ui::CanvasRect(*tg)->min, (Vec2{40, 40}));
  // Stretched anchors take the parent's size plus SizeDelta: 120 - 20 = 100 wide and 60 - 20 = 40
  // high.
  EXPECT_EQ(ui::CanvasRect(*FindObject("Canvas/Quality_TG/Check"))->size, (Vec2{100, 40}));
  auto cmds = Collect();
  // An assertion rather than an expectation, because the lines below index both commands: the box
  // is drawn first, its label after it.
  ASSERT_EQ(cmds.size(), 2u);  // box and label; the check waits for "on"
  // The last two digits of the colour, hex 80, are the alpha: 128 of 255.
  EXPECT_FLOAT_EQ(cmds[0].quad.color.a, 128 / 255.0f);
  EXPECT_EQ(cmds[1].text.text, "화질");
  EXPECT_TRUE(cmds[1].text.bold);
  EXPECT_EQ(cmds[1].text.align, TextAlign::LowerRight);
  EXPECT_EQ(ui::Click(*tg), ui::ClickResult::Clicked);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(probe->flag);
  // The dynamic entry received true from the click, and the other its argument from the scene
  // data.
  EXPECT_EQ(probe->calls, (Calls{"flag on", "fixed"}));
}

// Scene data goes through the same setter as game code, after the references are found: a
// toggle that is off shows its mark off at once, even in a hidden panel that has not woken.
TEST(UiToggleScene, CheckMarkFromSceneDataFollowsTheStateBeforeTheToggleWakes) {
  // The mark and the other image sit outside the inactive panel, so only the toggle's state can
  // keep the mark from being drawn.
  const char* scene = R"({
    "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}],
       "children": [
        {"name": "Mark", "components": [{"type": "RectTransform", "SizeDelta": [40, 40]},
                                        {"type": "Image", "Sprite": "art/check"}]},
        {"name": "Other", "components": [{"type": "RectTransform", "SizeDelta": [40, 40]},
                                         {"type": "Image", "Sprite": "art/box"}]},
        {"name": "Panel", "active": false, "children": [
          {"name": "Sound_TG", "components": [
            {"type": "RectTransform", "SizeDelta": [80, 80]},
            {"type": "Toggle", "Graphic": "Canvas/Mark", "IsOn": false, "TargetGraphic": "Canvas/Other"}]}]}]}
    ]
  })";
  Harness h;
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("UiToggleHidden", nlohmann::json::parse(scene)));
  h.StepFrames(1);
  Toggle* toggle = h.engine().GetWorld().FindByPath("Canvas/Panel/Sound_TG")->GetComponent<Toggle>();
  ASSERT_TRUE(toggle);
  // Guards the point of the test: had the toggle woken, the mark could have been hidden then
  // rather than while loading.
  ASSERT_FALSE(toggle->Awoken());
  Image* mark = FindObject("Canvas/Mark")->GetComponent<Image>();
  Image* other = FindObject("Canvas/Other")->GetComponent<Image>();
  EXPECT_EQ(toggle->CheckGraphic(), mark);
  // The target graphic is a separate reference from the check mark; here it names the box image,
  // which later also becomes the mark.
  EXPECT_EQ(toggle->TargetGraphic(), other);
  EXPECT_FALSE(mark->CheckShown()) << "an off toggle hides its mark";
  EXPECT_FALSE(QuadOf(Collect(), "art/check"));
  // Moved in code: the old mark is an ordinary picture again, the new one follows the state.
  toggle->SetCheckGraphic(other);
  EXPECT_TRUE(mark->CheckShown());
  // Hidden as soon as it is assigned, since the toggle is still off.
  EXPECT_FALSE(other->CheckShown());
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(other->CheckShown());
}

// A bad value must fail the load and leave a log line that leads to the object and field at fault.
TEST(UiToggleScene, BadWidgetDataNamesTheField) {
  Harness h;
  auto doc = nlohmann::json::parse(kScene);
  // Walks to the label's text: second root object (Canvas), its first child (Quality_TG), that
  // one's second child (Label), first component. Only this parsed copy changes, not kScene.
  doc["objects"][1]["children"][0]["children"][1]["components"][0]["Alignment"] = "Centre";
  EXPECT_FALSE(h.engine().Scenes().LoadFromJson("UiToggle", doc, "scenes/UiToggle.json"));
  bool named = false;
  // Object path and field must stand in the same log line; finding them in two different lines
  // does not count. Other captured lines are allowed.
  for (const auto& line : Log::Captured())
    named = named || (line.text.find("Canvas/Quality_TG/Label") != std::string::npos &&
                      line.text.find("Text.Alignment") != std::string::npos);
  EXPECT_TRUE(named);
}

}  // namespace
