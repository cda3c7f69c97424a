// level_recorder LEVEL OUT.txt [--trace | --careless]
//
// Plays a level headless with a bot that reads the ground ahead (gaps, walls, enemies) and
// writes every jump it makes as a line of an input file. Frames are 1/60 s as in
// goldleaf --headless, and each jump is written at the middle of its frame, so a replay
// presses the key in the very same frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tools/levels/LevelBot.h"
#include "game/foundation/Tags.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

using levelbot::GroundBelow;
using levelbot::Tagged;

struct Recording {
  std::vector<int> jumps;  // frames of the presses
  bool cleared = false;
  float time = 0;
};

// One run of the bot. `lead` moves every take-off that earlier (units): recordings with
// other leads are tried when one is too close to a miss.
Recording Record(const std::string& level, float lead, bool trace, bool careless = false) {
  Recording rec;
  eng::Harness h;
  if (!h.LoadScene(level)) {
    for (const auto& l : eng::Log::Captured()) std::cerr << l.text << "\n";
    return rec;
  }
  std::vector<int>& jumps = rec.jumps;
  int frame = 0, lastJump = -100, landed = -100, lastGrounded = 0;
  const int maxFrames = 60 * 150;
  bool& cleared = rec.cleared;
  while (frame < maxFrames) {
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    bool jump = false;
    if (pm && c && pm->STATE == "Playing" && c->IsActive) {
      auto* body = c->gameObject().GetComponent<eng::Rigidbody2D>();
      const eng::Vec3 p = c->transform().Position();
      const eng::Vec2 v = body->Velocity();
      const float feet = p.y - 1.08f;
      const float ahead = std::max(6.0f, v.x) * 0.18f + 0.6f + lead;
      // A few frames after landing first: a press in the very frame she lands is a second jump
      // in a replay a frame early, and lost in one a frame late.
      if (c->grounded == 0 && lastGrounded > 0) landed = frame;
      lastGrounded = c->grounded;
      if (c->grounded == 0 && frame - lastJump > 6 && frame - landed >= 3) {
        // A floor below a platform's edge is not a gap: look all the way down.
        const bool gap = !GroundBelow({p.x + ahead, feet + 0.5f}, 12.0f);
        bool wall = false, enemy = false;
        for (const auto& hit : eng::Physics2D::RayCastAll({p.x, feet + 0.3f}, {1, 0}, ahead + 0.6f, eng::TriggerQuery::Ignore))
          if (Tagged(hit, Tags::Ground)) wall = true;
        for (float dy : {0.2f, 0.9f, 1.6f})
          for (const auto& hit : eng::Physics2D::RayCastAll({p.x, feet + dy}, {1, 0}, 2.2f))
            // Close enough that the jump's shout reaches it (its own areas only: the sense
            // area under it is untagged and far wider).
            if (hit.collider->gameObject().CompareTag(Tags::Enemy) && hit.collider->gameObject().ActiveInHierarchy())
              enemy = true;
        jump = careless ? wall : gap || wall || enemy;
      } else if (!careless && c->grounded == 1 && v.y < 0.5f && frame - lastJump > 10) {
        // Near the top of the first jump with no floor in reach: the second jump.
        const bool floor = GroundBelow({p.x + 2.5f, p.y}, 12.0f) || GroundBelow({p.x + 1.0f, p.y}, 12.0f);
        jump = !floor;
      }
    }
    if (!careless && !jump && pm && c && pm->STATE == "Playing" && c->IsActive && c->grounded < 2 &&
        frame - lastJump > 6) {
      // Coming down on an enemy (after a bounce, off a step): a jump now shouts it away.
      const eng::Vec3 p = c->transform().Position();
      for (eng::Vec2 d : {eng::Vec2{1, -0.5f}, eng::Vec2{1, -1}, eng::Vec2{0.4f, -1}, eng::Vec2{0, -1}})
        for (const auto& hit : eng::Physics2D::RayCastAll({p.x, p.y}, d, 2.4f))
          if (c->grounded > 0 && hit.collider->gameObject().CompareTag(Tags::Enemy) &&
              hit.collider->gameObject().ActiveInHierarchy())
            jump = true;
    }
    if (jump) {
      h.PressJump();
      jumps.push_back(frame + 1);
      lastJump = frame;
    }
    const int hpBefore = pm ? pm->HP : 0;
    const float yBefore = c ? c->transform().Position().y : 0.0f;
    if (const char* from = std::getenv("RECORD_TRACE_FROM"); from && c && std::fabs(c->transform().Position().x - std::atof(from)) < 8)
      std::printf("  f %d x %.2f y %.2f vy %.2f g %d jump %d\n", frame, c->transform().Position().x, c->transform().Position().y,
                  c->gameObject().GetComponent<eng::Rigidbody2D>()->Velocity().y, c->grounded, jump ? 1 : 0);
    h.StepFrames(1);
    ++frame;
    if (pm && c && pm->HP < hpBefore)
      std::printf("heart lost at %.2f s, x %.2f y %.2f (%s)\n", frame / 60.0, c->transform().Position().x,
                  c->transform().Position().y, yBefore < 0 ? "fall" : "hit");
    if (trace && frame % 30 == 0 && c)
      std::printf("t %.2f x %.2f y %.2f state %s grounded %d\n", frame / 60.0, c->transform().Position().x,
                  c->transform().Position().y, pm ? pm->STATE.c_str() : "-", c->grounded);
    if (pm && pm->STATE == "Clear") {
      cleared = true;
      rec.time = pm->PlayTime;
      if (trace) std::printf("%s cleared in %.3f s of play (frame %d)\n", level.c_str(), pm->PlayTime, frame);
      break;
    }
    if (pm && pm->STATE == "End") {
      rec.time = frame / 60.0f;
      std::printf("%s: knocked down at frame %d, x %.2f\n", level.c_str(), frame, c ? c->transform().Position().x : 0.0f);
      break;
    }
  }
  for (const auto& l : eng::Log::Captured())
    if (l.level == eng::LogLevel::Error) std::cerr << l.text << "\n";
  return rec;
}

// The recorded presses replayed `shift` frames late (early when negative), as a replay whose
// first frame falls a frame apart from the recording's would press them.
bool ClearsShifted(const std::string& level, const std::vector<int>& jumps, int shift) {
  eng::Harness h;
  if (!h.LoadScene(level)) return false;
  size_t next = 0;
  for (int frame = 0; frame < 60 * 150; ++frame) {
    while (next < jumps.size() && jumps[next] - 1 + shift <= frame) {
      if (jumps[next] - 1 + shift == frame) h.PressJump();
      ++next;
    }
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    const int hp = pm ? pm->HP : 0;
    const float y = c ? c->transform().Position().y : 0.0f;
    const float x = c ? c->transform().Position().x : 0.0f;
    h.StepFrames(1);
    if (pm && pm->HP < hp) std::printf("  shift %+d: heart lost at x %.2f (%s)\n", shift, x, y < 0 ? "fall" : "hit");
    if (pm && pm->STATE == "Clear") return true;
    if (pm && pm->STATE == "End") return false;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: level_recorder LEVEL OUT.txt [--trace | --careless]\n";
    return 2;
  }
  const std::string level = argv[1];
  const bool trace = argc > 3 && std::string(argv[3]) == "--trace";
  levelbot::BootGame();
  if (argc > 3 && std::string(argv[3]) == "--careless") {
    // A careless player, for the game-over runs of the session tests: jumps only at walls,
    // never at a gap or an enemy, until the last heart is gone.
    Recording rec = Record(level, 0, false, true);
    std::ofstream out(argv[2]);
    out << "# " << level << ": a careless player (jumps only at walls), knocked down " << rec.time
        << " s after the scene's first frame\n";
    for (int f : rec.jumps) {
      char line[64];
      std::snprintf(line, sizeof line, "%.4f jump\n", (f - 0.5) / 60.0);
      out << line;
    }
    std::printf("%s: careless player knocked down at %.2f s of scene time\n", level.c_str(), rec.time);
    return rec.cleared || rec.time <= 0 ? 1 : 0;
  }
  // A recording that a frame's difference turns into a miss would fail a replay that starts
  // a frame apart (through the menu, for one): keep the first that clears at every shift.
  Recording best;
  bool robust = false;
  for (float lead : {0.0f, 0.1f, -0.1f, 0.2f, 0.3f, -0.2f, 0.4f, 0.5f}) {
    Recording rec = Record(level, lead, trace);
    if (!rec.cleared) {
      std::printf("lead %.1f: the bot does not clear %s\n", lead, level.c_str());
      continue;
    }
    int failed = 0;
    for (int shift : {-1, 1}) failed += ClearsShifted(level, rec.jumps, shift) ? 0 : 1;
    std::printf("lead %.1f: clears in %.3f s; %d of 2 shifted replays fail\n", lead, rec.time, failed);
    if (!best.cleared) best = rec;
    if (failed == 0) {
      best = rec;
      robust = true;
      break;
    }
  }
  if (!best.cleared) return 1;
  std::printf("%s cleared in %.3f s of play%s\n", level.c_str(), best.time, robust ? "" : " (not robust to a frame's shift)");
  std::ofstream out(argv[2]);
  out << "# " << level << ": jumps recorded by tools/levels/level_recorder (clears the level in "
      << best.time << " s)\n";
  for (int f : best.jumps) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f jump\n", (f - 0.5) / 60.0);
    out << line;
  }
  return robust ? 0 : 1;
}
