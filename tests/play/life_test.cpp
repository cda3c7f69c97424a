// The life row: icons shown for the director's lives, idle frames, and the off animation
// of a lost life.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/play/HP.h"
#include "game/play/HP_Manager.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::Level;
using playtest::Obj;

// Builds each level with a life row of a chosen size. The accessors dereference what they find, so
// BeginWithIcons must run first in every case.
class Lives : public Level {
 protected:
  // An empty offFrames array gives a row with no off animation. The ASSERT inside returns from
  // this helper, not from the calling test.
  void BeginWithIcons(int icons, nlohmann::json offFrames = {"off_1", "off_2"}) {
    nlohmann::json doc = playtest::LevelScene();
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < icons; ++i)
      children.push_back(Obj("Icon" + std::to_string(i), {{{"type", "Image"}}, {{"type", "HP"}, {"_HP", "Lives"}}}));
    children.push_back(Obj("Frame"));  // decoration, not an icon
    doc["objects"].push_back(Obj("Lives",
                                 {{{"type", "HP_Manager"},
                                   {"HP_OnSprite_List", {"on_1", "on_2", "on_3"}},
                                   {"HP_OffSprite_List", offFrames}}},
                                 children));
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Level_1_2", doc));
    h.StepFrames(1);
  }
  HP_Manager& Row() { return *eng::FindObjectOfType<HP_Manager>(); }
  eng::GameObject& Icon(int i) { return Find("Lives/Icon" + std::to_string(i)); }
  std::string Frame(int i) { return Icon(i).GetComponent<eng::Image>()->Sprite(); }
};

TEST_F(Lives, ThreeLivesShowTheFirstThreeOfFiveIconsGrowingInHalfASecond) {
  BeginWithIcons(5);
  // The row has six children, but Frame carries no HP component and stays out of the list.
  ASSERT_EQ(Row().HP_List.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Icon(i).ActiveSelf()) << i;
    EXPECT_LT(Icon(i).transform().LocalScale().x, 0.2f) << i;
  }
  EXPECT_FALSE(Icon(3).ActiveSelf());
  EXPECT_FALSE(Icon(4).ActiveSelf());
  // Slightly more than the half second of growth, so the scale has reached its end value.
  h.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(Icon(0).transform().LocalScale().x, 1);
}

// The samples fit 0.3 s for on_1 and 0.15 s each for on_2 and on_3, a cycle of 0.6 s: on_1 is back
// at 0.63, still there at 0.85, and gone by 0.95.
TEST_F(Lives, TheIdleAnimationHoldsItsFirstFrameTwiceAsLongAndLoops) {
  BeginWithIcons(3);
  struct Step {
    float at;
    const char* frame;
  } steps[] = {{0.0f, "on_1"}, {0.28f, "on_1"}, {0.33f, "on_2"}, {0.48f, "on_3"}, {0.63f, "on_1"}, {0.85f, "on_1"}, {0.95f, "on_2"}};
  float now = 0;
  for (const Step& s : steps) {
    // The table holds absolute times, so each step advances by the difference from the last one.
    h.StepSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(Frame(0), s.frame) << s.at;
  }
}

TEST_F(Lives, HitDamageTurnsOffTheIconOfTheDirectorsPresentLife) {
  BeginWithIcons(3);
  // Called on the row itself, the first off frame shows without a step in between.
  Row().Hit_Damage();  // HP 3: the third icon
  EXPECT_EQ(Frame(2), "off_1");
  h.StepSeconds(0.08f);
  EXPECT_EQ(Frame(2), "off_2");
  h.StepSeconds(0.08f);
  EXPECT_FALSE(Icon(2).ActiveSelf());
  EXPECT_TRUE(Icon(1).ActiveSelf());
  Director().HP = 1;
  Row().Hit_Damage();
  h.StepSeconds(0.2f);
  EXPECT_FALSE(Icon(0).ActiveSelf());
  EXPECT_TRUE(Icon(1).ActiveSelf());  // the row only turns off what it is told, or what was lost
}

TEST_F(Lives, TheRowFollowsTheDirectorsLivesWhenTheyAreLost) {
  BeginWithIcons(3);
  ASSERT_TRUE(h.StepUntil([this] { return Director().STATE == "Playing"; }, 5));
  // This hit goes through the controller, which then ignores hits for half a second; the later
  // ones go straight to the director to get past that.
  Ctrl().Hit_Damage(1);
  h.StepFrames(1);
  EXPECT_EQ(Frame(2), "off_1");
  h.StepSeconds(0.2f);
  EXPECT_FALSE(Icon(2).ActiveSelf());
  EXPECT_TRUE(Icon(1).ActiveSelf());
  // Two lives at once turn off two icons; nothing turns off twice.
  Director().Hit_Damage(2);
  h.StepSeconds(0.2f);
  EXPECT_FALSE(Icon(1).ActiveSelf());
  EXPECT_FALSE(Icon(0).ActiveSelf());
  Director().Hit_Damage(1);  // below zero: no icon left to lose
  h.StepFrames(2);
}

// No frame is stepped between the call and the check: the icon must be hidden within Hit_Damage
// itself.
TEST_F(Lives, WithoutOffFramesALostIconDisappearsAtOnce) {
  BeginWithIcons(3, nlohmann::json::array());
  Row().Hit_Damage();
  EXPECT_FALSE(Icon(2).ActiveSelf());
}

}  // namespace
