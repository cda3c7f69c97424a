// The arena and the defeat, run from Active_Phase_3 with the girl held still: every move the
// boss starts, its time, its target and its length, against the fight's table; then the
// dice draws over seeds, a knock-down during the dice, and too few shadows.
#include <algorithm>
#include <set>
#include <vector>

#include "Boss2Level.h"

namespace boss2test {
namespace {

constexpr float kGirlX = 660;
constexpr float kFrame = 1.0f / 60.0f;

struct Expected {
  float time;   // seconds after Active_Phase_3
  int waits;    // routine waits before it: each may end up to a frame late
  std::string kind;
  float x, y;   // NAN: not checked (a random height)
  float duration;
};

// The fight's table, written out as the arena runs it.
std::vector<Expected> ArenaTable() {
  std::vector<Expected> t;
  float now = 0;
  int waits = 0;
  auto wait = [&](float s) {
    now += s;
    ++waits;
  };
  auto add = [&](const char* kind, float x, float y, float d) { t.push_back({now, waits, kind, x, y, d}); };
  add("jump", kCentreX, kCentreY, 1);
  wait(0.5f);
  wait(0.1f);
  for (int i = 0; i < 3; ++i) wait(0.5f);
  wait(0.5f);
  wait(0.5f);
  auto slams = [&](int n) {
    for (int i = 0; i < n; ++i) {
      add("jump", kGirlX, kCentreY, 0.4f);
      wait(0.4f);
      wait(0.8f);
      add("slam", NAN, kGround, 0.2f);
      wait(0.4f);
    }
  };
  slams(5);
  add("jump", kCentreX, kCentreY, 1);
  wait(2);
  struct Sweep {
    float start, step, move;
  };
  for (Sweep s : {Sweep{-40, 9.5f, 0.15f}, Sweep{40, -9.5f, 0.2f}, Sweep{-40, 9, 0.15f}}) {
    float x = kCentreX + s.start;
    for (int k = 0; k < 5; ++k) {
      x += s.step;
      add("move", x, kCentreY, s.move);
      wait(0.3f);
      wait(0.3f);
      add("slam", NAN, kGround, 0.15f);
      wait(0.15f);
      add("idle jump back", x, kCentreY, 0.15f);
      wait(0.15f);
    }
  }
  add("jump", kCentreX, kCentreY, 1);
  wait(1);
  for (int turn = 0; turn < 4; ++turn) {
    add("dice", NAN, kCentreY, 1);
    if (turn == 0) {
      wait(1.5f);
      wait(2.5f);
    } else {
      wait(2.5f);
    }
    add("slam", NAN, kGround, 0.2f);
    wait(1);
    wait(1);
  }
  wait(0.5f);
  slams(10);
  add("jump", kCentreX, kCentreY, 1);
  wait(1);
  // The defeat.
  add("jump", kCentreX, kCentreY, 2);
  wait(2);
  float x = kCentreX - 30;
  add("move", x, kCentreY, 0.3f);
  wait(0.3f);
  for (int b = 0; b < 8; ++b) {
    x += b % 2 == 0 ? 60 : -60;
    add("move", x, NAN, 0.3f);
    wait(0.3f);
  }
  add("move", x + 150, 100, 0.3f);
  return t;
}

TEST(Arena, EveryMoveStartsOnTimeWithItsTarget) {
  Boss2Level level;
  ASSERT_TRUE(level.ok);
  level.HoldGirlAt(kGirlX);
  const double start = eng::Time::Now();
  level.Boss().Active_Phase_3();
  const std::vector<Expected> table = ArenaTable();
  ASSERT_TRUE(level.StepUntilMoves(table.size(), 90)) << level.Boss().Moves().size() << " moves";
  const auto& moves = level.Boss().Moves();
  for (size_t i = 0; i < table.size(); ++i) {
    const Expected& e = table[i];
    const Boss_2::Move& m = moves[i];
    SCOPED_TRACE("move " + std::to_string(i) + " (" + e.kind + " at " + std::to_string(e.time) + " s)");
    EXPECT_EQ(m.kind, e.kind);
    EXPECT_NEAR(m.time - start, e.time, kFrame * (e.waits + 1.5f));
    if (!std::isnan(e.x)) {
      EXPECT_NEAR(m.target.x, e.x, 0.01f);
    }
    if (!std::isnan(e.y)) {
      EXPECT_NEAR(m.target.y, e.y, 0.01f);
    }
    EXPECT_FLOAT_EQ(m.duration, e.duration);
  }
  // The tumble's heights are draws from 20 below to 5 above the centre.
  for (size_t i = table.size() - 9; i + 1 < table.size(); ++i) {
    EXPECT_GE(moves[i].target.y, kCentreY - 20);
    EXPECT_LE(moves[i].target.y, kCentreY + 5);
  }
}

TEST(Arena, WallsRiseTheFlamesBurnAndTheDefeatHandsHerBack) {
  Boss2Level level;
  level.HoldGirlAt(kGirlX);
  level.Boss().Active_Phase_3();
  EXPECT_EQ(level.Plays("Girl_Surprise"), 1);
  EXPECT_EQ(level.Director().Ctrl()->IsActive, false);
  level.h.StepSeconds(0.3f);
  EXPECT_NEAR(level.At("Phase3_SideTentacleSet").y, 20, 0.01f);
  level.h.StepSeconds(0.6f);
  EXPECT_NEAR(level.Find("Phase3_BlockSet/Wall_L").transform().LocalPosition().y, 1.5f, 0.01f);
  EXPECT_NEAR(level.Find("Phase3_BlockSet/Wall_R").transform().LocalPosition().y, 1.5f, 0.01f);
  EXPECT_GE(level.Plays("Buff"), 1);
  level.h.StepSeconds(2.3f);
  EXPECT_TRUE(level.Find("Boss_2/Burning").ActiveSelf());
  EXPECT_TRUE(level.Director().Ctrl()->IsActive);
  // The first slam on her: its wind-up, then the crash with her cry.
  const int crashes = level.Plays("Crash"), cries = level.Plays("Girl_Kono");
  level.h.StepSeconds(1.3f);
  EXPECT_EQ(level.Plays("Pang"), 1);
  EXPECT_EQ(level.Plays("Crash"), crashes + 1);
  EXPECT_EQ(level.Plays("Girl_Kono"), cries + 1);
  EXPECT_EQ(level.State("Boss_2"), "Drop");
  // The three puffs are gone a second after each.
  int puffs = 0;
  for (eng::Transform* c : level.Find("Boss_2").transform().Children()) puffs += c->gameObject().Name() == "Burning(Clone)";
  EXPECT_EQ(puffs, 0);

  ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().IsRoutineRunning("Clear_CRT"); }, 80));
  // Beaten, it tumbles at random: its touch no longer hurts.
  level.Ctrl().isInvisible = false;
  const int hp = level.Director().HP;
  level.Girl().transform().SetPosition(level.At("Boss_2") + eng::Vec3{0, 2, 0});
  level.h.StepFrames(3);
  EXPECT_EQ(level.Director().HP, hp);
  level.Ctrl().isInvisible = true;
  ASSERT_TRUE(level.h.StepUntil([&] { return !level.Boss().IsRoutineRunning("Clear_CRT"); }, 30));
  EXPECT_TRUE(level.Director().Ctrl()->IsActive);
  EXPECT_GT(level.Ctrl().moveX, 0) << "she goes on towards the goal";
  EXPECT_NEAR(level.Find("Phase3_BlockSet").transform().LocalPosition().y, -20, 0.01f);
  // Back to what watched her run before the arena.
  EXPECT_EQ(level.Find("Camera").GetComponent<eng::FollowCamera>()->Follow.Get(), &level.Find("Camera_Focus"));
}

// The spots each turn's three bodies were sent to, read when they land.
struct DiceRun {
  std::vector<std::set<int>> taken;
};

int SpotAt(Boss2Level& level, float x) {
  for (int s = 0; s < 4; ++s)
    if (std::fabs(level.At("Phase3_Center/Posi_" + std::to_string(s)).x - x) < 0.05f) return s;
  return -1;
}

class Dice : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Dice, NeverRepeatAnEmptySpotAndTheFourthIsTheOneLeft) {
  Boss2Level level(GetParam());
  level.HoldGirlAt(kGirlX);
  level.Boss().Active_Phase_3();
  DiceRun run;
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().DiceMemory().size() == static_cast<size_t>(turn + 1); }, 60));
    // Just before the drop the three bodies hover over their spots.
    level.h.StepSeconds(turn == 0 ? 3.9f : 2.4f);
    run.taken.push_back({SpotAt(level, level.At("Boss_2").x), SpotAt(level, level.At("Shadow_0").x),
                         SpotAt(level, level.At("Shadow_1").x)});
  }
  const std::vector<int> empty = level.Boss().DiceMemory();
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_EQ(std::set<int>(empty.begin(), empty.end()), (std::set<int>{0, 1, 2, 3}));
  for (size_t turn = 0; turn < 4; ++turn) {
    std::set<int> expected = {0, 1, 2, 3};
    expected.erase(empty[turn]);
    EXPECT_EQ(run.taken[turn], expected) << "turn " << turn;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Dice, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(Arena, AKnockDownDuringTheDiceLeavesEverythingWhereItIs) {
  Boss2Level level;
  level.HoldGirlAt(kGirlX);
  level.Boss().Active_Phase_3();
  ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().DiceMemory().size() == 2; }, 60));
  level.h.StepSeconds(1.5f);  // the bodies have reached their spots and hover there
  const size_t moves = level.Boss().Moves().size();
  level.Director().Hit_Damage(3);
  level.h.StepFrames(2);
  EXPECT_TRUE(eng::Log::Contains("stop boss"));
  const eng::Vec3 boss = level.At("Boss_2"), s0 = level.At("Shadow_0"), s1 = level.At("Shadow_1");
  level.h.StepSeconds(4);
  EXPECT_EQ(level.Boss().Moves().size(), moves) << "no drop follows";
  for (auto [path, was] : {std::pair{"Boss_2", boss}, std::pair{"Shadow_0", s0}, std::pair{"Shadow_1", s1}}) {
    EXPECT_NEAR(level.At(path).x, was.x, 0.01f) << path;
    EXPECT_NEAR(level.At(path).y, kCentreY, 0.01f) << path;
  }
  EXPECT_TRUE(level.Find("Shadow_0").ActiveSelf());
}

class TooFewShadows : public ::testing::TestWithParam<int> {};

TEST_P(TooFewShadows, AreReportedOnceAndTheFightGoesOn) {
  const int shadows = GetParam();
  Boss2Level level(7);
  level.HoldGirlAt(kGirlX);
  level.Boss().Shadow_List.resize(static_cast<size_t>(shadows));
  level.Boss().Active_Phase_3();
  ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().IsRoutineRunning("Clear_CRT"); }, 80));
  int lines = 0;
  for (const auto& l : eng::Log::Captured())
    if (l.level == eng::LogLevel::Error && l.text.find("Shadow_List holds " + std::to_string(shadows)) != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(level.Boss().DiceMemory().size(), 4u);
  EXPECT_EQ(level.Find("Shadow_1").ActiveSelf(), false) << "a shadow left out of the list is never shown";
}

INSTANTIATE_TEST_SUITE_P(Arena, TooFewShadows, ::testing::Values(0, 1));

}  // namespace
}  // namespace boss2test
