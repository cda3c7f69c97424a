// How the girl's body settings play on flat ground: the numbers docs/player.md quotes.
// A level's view is about 11.5 units high and 20 wide (camera at z = -10, 60 degrees).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/player/GirlScene.h"

namespace playertest {
namespace {

struct Flight {
  float apex = 0;      // highest rise of her centre above standing height
  float airtime = 0;   // seconds from the jump's step to the landing
  float distance = 0;  // world units run meanwhile
};

class Feel : public GirlTest {
 protected:
  void SetUp() override { Start(); }
  void Start(const json& fields = json::object()) {
    LoadCourse(fields);
    Settle();
    ctrl().IsActive = true;
    Steps(100);  // up to speed
  }
  float X() const { return eng::FindObject("Girl")->transform().Position().x; }
  float Rise() const { return eng::FindObject("Girl")->transform().Position().y - kHalfHeight; }

  // One jump; `second` decides each step whether to ask for the second jump now.
  template <class F>
  Flight Fly(F second) {
    Flight f;
    const float x0 = X();
    ctrl().Jump();
    Steps(1);
    int steps = 1;
    bool asked = false;
    while (ctrl().grounded != 0 && steps < 500) {
      if (!asked && second(v().y, Rise())) {
        ctrl().Jump();
        asked = true;
      }
      Steps(1);
      ++steps;
      f.apex = std::max(f.apex, Rise());
    }
    f.airtime = steps * 0.02f;
    f.distance = X() - x0;
    Steps(20);
    return f;
  }
  static void Report(const char* what, const Flight& f) {
    std::printf("[ feel ] %-34s apex %.2f  airtime %.2f s  distance %.2f\n", what, f.apex, f.airtime, f.distance);
  }
};

TEST_F(Feel, TheRunIsQuickAndSteady) {
  LoadCourse();
  Settle();
  ctrl().IsActive = true;
  int steps = 0;
  while (v().x < 5.99f && steps < 100) {
    Steps(1);
    ++steps;
  }
  const float x0 = X();
  Steps(50);
  const float perSecond = X() - x0;
  std::printf("[ feel ] run: full speed after %.2f s, %.2f units/s\n", steps * 0.02f, perSecond);
  EXPECT_LE(steps * 0.02f, 0.1f);
  EXPECT_NEAR(perSecond, 6, 1e-3);
}

TEST_F(Feel, TheSecondJumpIsBestAtTheApexAndAlwaysKeepsHerUpLonger) {
  const Flight single = Fly([](float, float) { return false; });
  const Flight atApex = Fly([](float vy, float) { return vy <= 1; });
  const Flight early = Fly([](float, float) { return true; });
  const Flight late = Fly([](float vy, float) { return vy < -8; });
  Report("single jump", single);
  Report("second jump at the apex", atApex);
  Report("second jump asked at once", early);
  Report("second jump falling at 8 units/s", late);

  // One jump: under half the view's height, a third of its width, about a second.
  EXPECT_GT(single.apex, 4);
  EXPECT_LT(single.apex, 5.75f);
  EXPECT_GT(single.airtime, 0.8f);
  EXPECT_LT(single.airtime, 1.3f);
  EXPECT_LT(single.distance, 8);
  // The best-timed second jump is the highest, and any second jump keeps her up longer.
  EXPECT_GT(atApex.apex, single.apex + 0.3f);
  EXPECT_GT(atApex.airtime, single.airtime + 0.15f);
  EXPECT_GT(late.airtime, single.airtime);
  EXPECT_LT(early.apex, atApex.apex);
}

// What a level gains by configuring a stronger second jump on its player object.
TEST_F(Feel, AConfiguredStrongerSecondJumpRisesWellAboveTheFirst) {
  Start({{"jump2nd_Force", 600}});
  const Flight single = Fly([](float, float) { return false; });
  const Flight atApex = Fly([](float vy, float) { return vy <= 1; });
  Report("jump2nd_Force 600: single jump", single);
  Report("jump2nd_Force 600: second at apex", atApex);
  EXPECT_NEAR(single.apex, 4.91f, 0.05f);
  EXPECT_GT(atApex.apex, single.apex + 1.5f);
}

}  // namespace
}  // namespace playertest
