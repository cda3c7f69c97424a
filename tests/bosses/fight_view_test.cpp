// The cat fight as a player on a phone sees it: the girl large enough to read, every cat
// either in view or marked at the edge it is behind, the second phase paced evenly, and the
// view kept on the ground when the last heart goes in a pit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/BossKitten.h"
#include "game/bosses/BossMark.h"
#include "engine/ui/Image.h"
#include "game/foundation/Remember.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/play/PlayUI_Manager.h"
#include "tests/bosses/BossFixture.h"

namespace {

struct Replay {
  eng::Harness h;
  eng::InputScriptPlayer player;
  bool ok = false;

  Replay() {
    ok = h.LoadScene("Level_1_Boss");
    const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/bosses/inputs/Level_1_Boss.txt";
    eng::InputScript script = eng::ParseInputScript(bosstest::ReadText(file), file);
    ok = ok && script.Ok();
    const double start = eng::Time::UnscaledNow() - h.FrameTime();
    for (auto& a : script.actions) a.time += start;
    player.Load(script.actions);
    h.engine().AddSystem(&player);
  }
  ~Replay() { h.engine().RemoveSystem(&player); }
};

float GirlHeight(eng::GameObject& girl) {
  float top = -1e9f, bottom = 1e9f;
  for (eng::SpriteRenderer* s : girl.GetComponentsInChildren<eng::SpriteRenderer>()) {
    if (!s->Enabled() || !s->gameObject().ActiveInHierarchy()) continue;
    const auto b = s->GetBounds();
    top = std::max(top, b.Max().y);
    bottom = std::min(bottom, b.Min().y);
  }
  return top - bottom;
}

// On every frame of the fight, with the screen changing shape each second (16:9, 4:3,
// 19.5:9): she stands at least a tenth of the view's height, and a cat in play is in view or
// its badge shows at the edge it is behind.
TEST(CatFightView, SheReadsOnAPhoneAndEveryCatIsInViewOrMarked) {
  Replay r;
  ASSERT_TRUE(r.ok);
  Play_Manager* pm = Play_Manager::In();
  eng::Vec2& screen = eng::Engine::Current().GetPlatform().screenSize;
  const eng::Vec2 before = screen;
  const eng::Vec2 shapes[] = {{1600, 900}, {1200, 900}, {1950, 900}};
  eng::GameObject& girl = pm->_Player->gameObject();
  // Held by their badges' handles: a cat that has left the fight is gone.
  std::vector<BossMark*> cats;
  for (BossMark* m : eng::FindObjectsOfType<BossMark>())
    if (m->_Target && m->_Target->GetComponent<BossCat>()) cats.push_back(m);
  ASSERT_EQ(cats.size(), 3u) << "one badge for each cat";
  int frame = 0, fightFrames = 0, marked = 0;
  std::map<const BossMark*, int> unmarked;
  std::map<const BossMark*, float> lastBehind;
  float smallest = 1;
  std::string fault;
  const bool cleared = r.h.StepUntil(
      [&] {
        // After the entrance: the fight's view and music are on.
        const bool fight = (pm->STATE == "Playing" || pm->STATE == "Bossing") &&
                           Remember::In()->Get("Play_BGM") == "Boss_1";
        eng::Camera* cam = eng::Camera::Main();
        if (fight && cam && fault.empty()) {
          ++fightFrames;
          const eng::Vec3 at = cam->Position();
          const eng::Vec2 half = eng::CameraMath::HalfExtentsAtDepth(cam->FieldOfView, screen.x / screen.y, -at.z);
          smallest = std::min(smallest, GirlHeight(girl) / (2 * half.y));
          for (BossMark* mark : cats) {
            if (!mark->_Target) continue;
            BossCat* cat = mark->_Target->GetComponent<BossCat>();
            // A cat in play: on the move, within the badge's range of the view.
            const eng::Vec3 p = cat->transform().Position();
            const float off = std::max(p.x - (at.x + half.x), (at.x - half.x) - p.x);
            const bool busy = cat->IsRoutineRunning("Run_CRT") || cat->IsRoutineRunning("Attack_CRT") ||
                              cat->IsRoutineRunning("Attack_3_CRT") || cat->IsRoutineRunning("ChulsanJump_CRT");
            // Behind her, a cat counts only while it closes on the view: one left behind is not coming.
            const float behind = (at.x - half.x) - p.x;
            const bool receding = lastBehind.count(mark) && behind >= lastBehind[mark];
            lastBehind[mark] = behind;
            if (!busy || off < mark->Reach || off > mark->Range - 1 || std::fabs(p.y - at.y) > half.y) continue;
            if (behind > 0 && receding) continue;
            // The badge is placed before the camera and the tweens move: a leaping cat may be a
            // frame ahead of it, never two.
            int& late = unmarked[mark];
            late = !mark->Showing() && off > mark->Reach + 0.5f ? late + 1 : 0;
            if (late > 2) {
              fault = cat->gameObject().Name() + " out of view unmarked at " + std::to_string(pm->PlayTime) + " s, " +
                      std::to_string(off) + " beyond the edge";
            }
            if (mark->Showing()) ++marked;
          }
        }
        // The next frame on the next shape: what was judged was drawn on this one.
        screen = shapes[(frame++ / 60) % 3];
        return pm->STATE == "Clear" || pm->STATE == "End";
      },
      180);
  screen = before;
  ASSERT_TRUE(cleared);
  EXPECT_EQ(pm->STATE, "Clear");
  EXPECT_GT(fightFrames, 60 * 90);
  EXPECT_GE(smallest, 0.1f) << "her height against the view's";
  EXPECT_TRUE(fault.empty()) << fault;
  EXPECT_GT(marked, 60) << "cats went out of view and were marked";
}

// The second phase: from the cat's activation to its leave, a threat every few seconds (a
// kitten rearing up, an attack's rolls passing over her) and never two at once: the quiet
// between two is at most 6.5 s, and no kitten rears up while an attack's rolls are passing.
TEST(CatFightPacing, PhaseTwoBringsOneThreatAtATimeEveryFewSeconds) {
  Replay r;
  ASSERT_TRUE(r.ok);
  Play_Manager* pm = Play_Manager::In();
  eng::GameObject& girl = pm->_Player->gameObject();
  BossCat& cat = *bosstest::Find("Boss_Field/Cat_2")->GetComponent<BossCat>();
  struct Threat {
    double start, end;
    std::string what;
  };
  std::vector<Threat> threats;
  std::map<const BossKitten*, std::string> stage;
  double begun = -1, left = -1;
  float side = 0;
  int frames = 0;
  ASSERT_TRUE(r.h.StepUntil(
      [&] {
        const double t = pm->PlayTime;
        if (begun < 0 && cat.IsRoutineRunning("BackJump_CRT")) begun = t;
        if (begun < 0) return false;
        if (left < 0 && cat.IsRoutineRunning("AttackAfterHide_CRT")) left = t;
        // A roll passing her: rolls less than 2.5 s apart are one attack.
        const float dx = cat.transform().Position().x - girl.transform().Position().x;
        if (side != 0 && (dx > 0) != (side > 0) && left < 0) {
          if (!threats.empty() && threats.back().what == "rolls" && t - threats.back().end < 2.5)
            threats.back().end = t;
          else
            threats.push_back({t, t, "rolls"});
        }
        side = dx;
        // Searching the world is dear: a tenth of a second is close enough for a kitten's tell.
        if (++frames % 6 == 0)
          for (BossKitten* k : eng::FindObjectsOfType<BossKitten>()) {
            std::string& s = stage[k];
            if (s != "Tell" && std::string(k->Stage()) == "Tell") threats.push_back({t, t + 2, "kitten"});
            s = k->Stage();
          }
        return left >= 0;
      },
      150));
  ASSERT_FALSE(threats.empty());
  EXPECT_GE(threats.size(), 6u) << "two attacks and four kittens";
  std::sort(threats.begin(), threats.end(), [](const Threat& a, const Threat& b) { return a.start < b.start; });
  EXPECT_LE(threats.front().start - begun, 6.5) << "the first threat after the activation";
  EXPECT_LE(left - threats.back().end, 6.5) << "the leave after the last threat";
  for (size_t i = 1; i < threats.size(); ++i) {
    const Threat& a = threats[i - 1];
    const Threat& b = threats[i];
    EXPECT_LE(b.start - a.end, 6.5) << a.what << " then " << b.what << " at " << b.start << " s: a quiet stretch";
    EXPECT_GE(b.start - a.start, 2.5) << a.what << " then " << b.what << " at " << b.start << " s: two at once";
    if (a.what == "rolls") {
      EXPECT_GT(b.start, a.end) << "a kitten rears up while the rolls pass";
    }
  }
}

}  // namespace

namespace {

// A fall on the last heart ends the run with her held in the pit: the view stays on the
// ground she fell from instead of following her down.
TEST(LastHeart, AFallIntoAPitLeavesTheViewOnTheGround) {
  eng::Harness h;
  ASSERT_TRUE(h.LoadScene("Level_1_Boss"));
  Play_Manager* pm = Play_Manager::In();
  ASSERT_TRUE(h.StepUntil([&] { return pm->STATE == "Playing"; }, 5));
  pm->HP = 1;
  eng::GameObject& girl = pm->_Player->gameObject();
  // She runs on without a jump into the first gap (x 18 to 21).
  ASSERT_TRUE(h.StepUntil([&] { return girl.transform().Position().x > 17.5f; }, 10));
  const float before = eng::Camera::Main()->Position().y;
  ASSERT_TRUE(h.StepUntil([&] { return pm->STATE == "End"; }, 5));
  h.StepSeconds(2);
  EXPECT_NEAR(eng::Camera::Main()->Position().y, before, 0.3f);
}

}  // namespace

namespace {

// A checkpoint's blink is a soft gold, a hit's the scene's white: one never reads as the other.
TEST(CheckPointBlink, IsNotTheColourOfAHit) {
  eng::Harness h;
  ASSERT_TRUE(h.LoadScene("Level_1_Boss"));
  Play_Manager* pm = Play_Manager::In();
  ASSERT_TRUE(h.StepUntil([&] { return pm->STATE == "Playing"; }, 5));
  PlayUI_Manager* ui = PlayUI_Manager::In();
  ASSERT_NE(ui, nullptr);
  eng::GameObject& blink = *ui->Blink_Screen;
  auto colour = [&] { return blink.GetComponent<eng::Image>()->GetColor(); };
  pm->Hit_Damage(1);
  h.StepFrames(2);
  ASSERT_TRUE(blink.ActiveInHierarchy());
  const eng::Color hit = colour();
  h.StepSeconds(1.5f);
  pm->Check_Point(bosstest::Find("CheckPoint_A")->GetComponent<CheckPoint>());
  ASSERT_TRUE(h.StepUntil([&] { return blink.ActiveInHierarchy(); }, 1));
  const eng::Color check = colour();
  EXPECT_FALSE(check == hit);
  EXPECT_LT(check.b, 0.5f) << "gold, not white";
  EXPECT_LE(check.a, hit.a) << "and no brighter";
  // A hit after it blinks white again.
  h.StepSeconds(1.5f);
  pm->Hit_Damage(1);
  h.StepFrames(2);
  EXPECT_TRUE(colour() == hit);
}

}  // namespace
