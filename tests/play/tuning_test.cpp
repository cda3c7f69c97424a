// The camera tuning panel: shown values and camera changes through the director.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/play/PlayTest_Manager.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::Level;

// The panel is assembled in code rather than loaded from a scene, so SetUp has to fill every
// reference the handlers write to.
class Tuning : public Level {
 protected:
  void SetUp() override {
    BeginPlaying();
    auto* panel = eng::CreateObject("Panel");
    p = panel->AddComponent<PlayTest_Manager>();
    // Pointers to members let one loop give each label field its own Text object under the panel.
    for (auto [field, name] : {std::pair{&PlayTest_Manager::ScreenX_Text, "X"}, std::pair{&PlayTest_Manager::ScreenY_Text, "Y"},
                               std::pair{&PlayTest_Manager::FoV_Text, "F"}, std::pair{&PlayTest_Manager::Castle_Text, "C"}})
      p->*field = eng::CreateObject(name, &panel->transform())->AddComponent<eng::Text>();
    castle = eng::CreateObject("Castle");
    p->Caslte_Set = castle;
  }
  PlayTest_Manager* p = nullptr;
  eng::GameObject* castle = nullptr;
};

TEST_F(Tuning, TheFieldOfViewSliderShowsTwoDecimalsZoomsOverTwoSecondsAndIsKeptForARetry) {
  // A known start below the target makes the halfway check meaningful: after 1 s the zoom must
  // still be short of 80.
  Cam().FieldOfView = 60;
  p->Change_CameraFieldOfView(80);
  EXPECT_EQ(p->FoV_Text->GetText(), "80.00");
  h.StepSeconds(1);
  EXPECT_LT(Cam().FieldOfView, 80);
  h.StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 80);
  // After the reload the camera is read again through Cam(), and the panel from the earlier scene
  // is left alone.
  ASSERT_TRUE(Load());
  h.StepFrames(1);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 80);
}

TEST_F(Tuning, TheFramingSlidersShowAndApplyTheirValues) {
  p->Change_CameraScreenX(0.5f);
  p->Change_CameraScreenY(0.125f);
  EXPECT_EQ(p->ScreenX_Text->GetText(), "0.50");
  // 0.125 is exact in binary, a true tie at two decimals. The label rounds it up to 0.13, while
  // the stored setting keeps all three digits.
  EXPECT_EQ(p->ScreenY_Text->GetText(), "0.13");
  EXPECT_EQ(Mem().Get("Play_ScreenY"), "0.125");
  h.StepSeconds(2.05f);
  EXPECT_FLOAT_EQ(Cam().ScreenY, 0.125f);
}

// The scale changes within the call, with no tween to wait for, and zero is a valid size rather
// than a sign for unset.
TEST_F(Tuning, CastleSizeScalesTheGroupEvenToNothing) {
  p->Change_CastleSize(1.5f);
  EXPECT_EQ(castle->transform().LocalScale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
  p->Change_CastleSize(0);
  EXPECT_EQ(p->Castle_Text->GetText(), "0.00");
  EXPECT_EQ(castle->transform().LocalScale(), (eng::Vec3{0, 0, 0}));
}

}  // namespace
