// boss2_recorder OUT.txt [--seed N] [--trace]
//
// Plays the tentacle boss level headless with a bot and writes its jumps as an input file
// (docs/input-format.md). Before the arena it jumps the gaps. In the arena it reads the
// boss's moves as a player reads the tells: where a slam or a dice drop will land when she
// gets there, it jumps so that she is at the top of her jump as the body comes down, and it
// jumps over bodies sitting on the ground ahead. The dice drops are treated as if all four
// spots were taken, so the same jumps clear the fight whatever the draws. --trace prints
// every hit with the hurt areas near her, and where she is as each slam begins.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tools/levels/LevelBot.h"
#include "game/bosses/Boss_2.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Enemy.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

using levelbot::GroundBelow;

struct Arena {
  float left = -1e9f, right = 1e9f;  // where she turns back
  bool up = false;
};

Arena ReadArena() {
  Arena a;
  eng::GameObject* l = eng::FindObject("Phase3_BlockSet/Wall_L/Turn");
  eng::GameObject* r = eng::FindObject("Phase3_BlockSet/Wall_R/Turn");
  if (l && r && l->transform().Position().y > 0) {
    a.left = l->transform().Position().x + 0.7f;
    a.right = r->transform().Position().x - 0.7f;
    a.up = true;
  }
  return a;
}

// Her x after `dt` seconds at speed `vx`, turning back at the walls.
float Predict(float x, float vx, float dt, const Arena& a) {
  float p = x + vx * dt;
  for (int i = 0; i < 4 && a.up; ++i) {
    if (p > a.right) p = 2 * a.right - p;
    else if (p < a.left) p = 2 * a.left - p;
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: boss2_recorder OUT.txt [--seed N] [--trace]\n";
    return 2;
  }
  eng::Harness::Options opt;
  bool trace = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") trace = true;
    if (a == "--seed" && i + 1 < argc) opt.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
  }
  levelbot::BootGame();
  eng::Harness h(opt);
  if (!h.LoadScene("Level_2_Boss")) {
    for (const auto& l : eng::Log::Captured()) std::cerr << l.text << "\n";
    return 1;
  }
  std::vector<int> jumps;
  std::set<int> planned;
  int frame = 0, lastJump = -100, hp = 3;
  float diceDrop = -1;  // when the current dice turn's bodies land
  bool cleared = false;
  const float fps = 60;
  while (frame < 60 * 260) {
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    Boss_2* boss = eng::FindObjectOfType<Boss_2>();
    bool jump = false;
    if (pm && c && pm->STATE == "Playing" && c->IsActive && !c->isInvisible) {
      auto* body = c->gameObject().GetComponent<eng::Rigidbody2D>();
      const eng::Vec3 p = c->transform().Position();
      const eng::Vec2 v = body->Velocity();
      const float feet = p.y - 1.08f;
      const Arena arena = ReadArena();
      if (c->grounded == 0 && frame - lastJump > 6) {
        const float dir = v.x >= 0 ? 1.0f : -1.0f;
        const float ahead = std::max(6.0f, std::fabs(v.x)) * 0.18f + 0.6f;
        if (!GroundBelow({p.x + dir * ahead, feet + 0.5f}, 12.0f)) jump = true;
        if (planned.count(frame)) jump = true;
        // A body on the ground just ahead: over it. While the dice drops last, every spot
        // counts as taken until the bodies rise again, so the jumps do not hang on the draws.
        const bool dice = boss && !boss->DiceMemory().empty() && boss->Shadow_List.size() >= 2 &&
                          boss->Shadow_List[0] && boss->Shadow_List[0]->ActiveInHierarchy();
        if (arena.up && boss && !dice) {
          const eng::Vec3 bp = boss->transform().Position();
          const float dx = (bp.x - p.x) * dir;
          if (bp.y < 3.5f && dx > 0 && dx < 4.9f) jump = true;
        }
        if (arena.up && dice && diceDrop > 0) {
          const float since = static_cast<float>(eng::Time::Now()) - diceDrop;
          for (int s = 0; s < 4 && since > -0.2f && since < 0.6f; ++s)
            if (eng::GameObject* spot = eng::FindObject("Phase3_Center/Posi_" + std::to_string(s))) {
              const float dx = (spot->transform().Position().x - p.x) * dir;
              if (dx > 0 && dx < 4.9f) jump = true;
            }
        }
      }
      // Where the next drop lands, and when: plan a jump that has her high at that moment.
      if (arena.up && boss && !boss->Moves().empty()) {
        const Boss_2::Move& m = boss->Moves().back();
        float drop = -1;
        std::vector<float> xs;
        if (m.kind == "jump" && m.duration == 0.4f) {
          drop = static_cast<float>(m.time) + 1.2f + 0.15f;
          xs.push_back(m.target.x);
        } else if (m.kind == "move" && m.duration < 0.25f) {
          drop = static_cast<float>(m.time) + 0.6f + 0.12f;
          xs.push_back(m.target.x);
        } else if (m.kind == "dice") {
          drop = static_cast<float>(m.time) + (boss->DiceMemory().size() == 1 ? 4.0f : 2.5f) + 0.15f;
          diceDrop = drop;
          for (int s = 0; s < 4; ++s)
            if (eng::GameObject* spot = eng::FindObject("Phase3_Center/Posi_" + std::to_string(s)))
              xs.push_back(spot->transform().Position().x);
        }
        const float now = static_cast<float>(eng::Time::Now());
        const float lead = drop - now;
        if (drop > 0 && lead > 0.4f && lead < 0.5f) {
          const float at = Predict(p.x, v.x, lead, arena);
          for (float x : xs)
            if (std::fabs(at - x) < 2.6f) planned.insert(frame + static_cast<int>(std::lround((lead - 0.45f) * fps)));
        }
      }
    }
    if (jump) {
      h.PressJump();
      jumps.push_back(frame + 1);
      lastJump = frame;
    }
    h.StepFrames(1);
    ++frame;
    // Where she is as each slam begins: the dice spots must lie clear of her at theirs.
    if (trace && boss && !boss->Moves().empty() && boss->Moves().back().kind == "slam" &&
        boss->Moves().back().time > eng::Time::Now() - 1.0 / 120 && c)
      std::printf("slam at %.2f s (dice turn %zu), she is at x %.2f\n", frame / fps, boss->DiceMemory().size(),
                  c->transform().Position().x);
    if (pm && pm->HP != hp) {
      hp = pm->HP;
      std::printf("hit at %.2f s, x %.2f, %d left\n", frame / fps, c ? c->transform().Position().x : 0.0f, hp);
      if (trace && c)
        for (Enemy* e : eng::FindObjectsOfType<Enemy>()) {
          const eng::Vec3 q = e->transform().Position();
          if (std::fabs(q.x - c->transform().Position().x) < 4)
            std::printf("  near: %s at %.2f %.2f\n", e->transform().Path().c_str(), q.x, q.y);
        }
      if (trace && boss && !boss->Moves().empty())
        std::printf("  last move: %s at %.2f to %.2f %.2f\n", boss->Moves().back().kind.c_str(), boss->Moves().back().time,
                    boss->Moves().back().target.x, boss->Moves().back().target.y);
    }
    if (pm && pm->STATE == "Clear") {
      cleared = true;
      std::printf("Level_2_Boss cleared in %.3f s of play (frame %d)\n", pm->PlayTime, frame);
      break;
    }
    if (pm && pm->STATE == "End") {
      std::printf("Level_2_Boss: knocked down at frame %d\n", frame);
      break;
    }
  }
  std::ofstream out(argv[1]);
  out << "# Level_2_Boss: jumps recorded by tools/levels/boss2_recorder (" << (cleared ? "clears" : "does not clear")
      << " the level)\n";
  for (int f : jumps) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f jump\n", (f - 0.5) / 60.0);
    out << line;
  }
  return cleared ? 0 : 1;
}
