// boss_recorder LEVEL OUT.txt [--trace] [--seed N] [--react FRAMES]
//
// Plays a boss level headless with a bot that reads the road ahead (gaps, kittens) and the
// cat's rolls (it jumps a roll that will reach her at road height and stays down under one
// that passes overhead), and writes every jump it makes as an input file that
// goldleaf --input replays frame for frame.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tools/levels/LevelBot.h"
#include "game/bosses/BossCat.h"
#include "game/bosses/BossKitten.h"
#include "game/foundation/Tags.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

using levelbot::GroundBelow;
using levelbot::Tagged;

constexpr float kCatRadius = 1.2f;   // the hurt area, world units
constexpr float kGirlHalf = 0.4f;    // half her body's width
constexpr float kGirlTop = 0.52f;    // her body's top above her centre
constexpr float kGirlFeet = 1.08f;   // her feet below her centre

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: boss_recorder LEVEL OUT.txt [--trace] [--seed N] [--react FRAMES]\n";
    return 2;
  }
  const std::string level = argv[1];
  bool trace = false;
  // --react N: every jump the bot decides on is pressed N frames later, as a player's
  // reaction would be: a clear with it shows the tells leave that much time to spare.
  int react = 0;
  std::vector<int> pending;
  eng::Harness::Options opts;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--trace") trace = true;
    if (a == "--seed" && i + 1 < argc) opts.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    if (a == "--react" && i + 1 < argc) react = std::stoi(argv[++i]);
  }
  levelbot::BootGame();
  eng::Harness h(opts);
  if (!h.LoadScene(level)) {
    for (const auto& l : eng::Log::Captured()) std::cerr << l.text << "\n";
    return 1;
  }
  std::vector<int> jumps;
  int frame = 0, lastJump = -100;
  const int maxFrames = 60 * 200;
  bool cleared = false;
  std::map<const BossCat*, float> lastX;
  int hp = 3;
  float road = 0;  // the road's height: her feet when play starts
  while (frame < maxFrames) {
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    bool jump = false;
    if (pm && c && (pm->STATE == "Playing" || pm->STATE == "Bossing") && c->IsActive) {
      auto* body = c->gameObject().GetComponent<eng::Rigidbody2D>();
      const eng::Vec3 p = c->transform().Position();
      const eng::Vec2 v = body->Velocity();
      const float feet = p.y - kGirlFeet;
      if (road == 0 && c->grounded == 0) road = feet;
      // The cats: when will a roll reach her, and does it pass at her height?
      float lowSoon = 1e9f;   // seconds until a roll at road height reaches her
      bool lowBehind = false; // a cat at road height just behind her: it may roll forward any moment
      bool highNear = false;  // a roll overhead is close: a jump would meet it
      for (BossCat* cat : eng::FindObjectsOfType<BossCat>()) {
        const eng::Vec3 q = cat->transform().Position();
        const float vx = lastX.count(cat) ? (q.x - lastX[cat]) * 60.0f : 0.0f;
        const float dx = q.x - p.x, rel = vx - v.x;
        const float gap = std::fabs(dx) - kCatRadius - kGirlHalf;
        const bool closing = (dx > 0 && rel < -0.5f) || (dx < 0 && rel > 0.5f);
        const float t = gap <= 0 ? 0.0f : (closing ? gap / std::fabs(rel) : 1e9f);
        const bool low = q.y - kCatRadius < feet + 1.6f + 0.1f + (c->grounded ? 3.0f : 0.0f);
        const bool overhead = q.y - kCatRadius > feet + 2.0f;
        if (overhead && (t < 1.2f || std::fabs(dx) < 4)) highNear = true;
        if (!overhead && low) lowSoon = std::min(lowSoon, t);
        if (!overhead && dx < 0 && dx > -12) lowBehind = true;
      }
      for (BossCat* cat : eng::FindObjectsOfType<BossCat>()) lastX[cat] = cat->transform().Position().x;
      const float ahead = std::max(6.0f, v.x) * 0.18f + 0.6f;
      if (c->grounded == 0 && frame - lastJump > 6) {
        const bool gap = !GroundBelow({p.x + ahead, feet + 0.5f}, 12.0f);
        bool enemy = false;
        for (float dy : {0.2f, 0.9f, 1.6f})
          for (const auto& hit : eng::Physics2D::RayCastAll({p.x, feet + dy}, {1, 0}, std::max(6.0f, v.x) * 0.45f + 1.2f))
            if (Tagged(hit, Tags::Enemy) && hit.collider->gameObject().ActiveInHierarchy()) enemy = true;
        const bool roll = lowSoon < 0.4f || lowBehind;
        jump = gap || roll || (enemy && !highNear);
      } else if (c->grounded == 1 && frame - lastJump > 10) {
        const bool floor = GroundBelow({p.x + 2.5f, p.y}, 12.0f) || GroundBelow({p.x + 1.0f, p.y}, 12.0f);
        // A second roll while she comes down: up again.
        const bool roll = (lowSoon < 0.45f || lowBehind) && v.y < 1 && feet < road + 3.8f;
        jump = !floor || roll;
      }
    } else {
      lastX.clear();
    }
    if (jump) {
      pending.push_back(frame + react);
      lastJump = frame;
    }
    if (!pending.empty() && pending.front() <= frame) {
      pending.erase(pending.begin());
      h.PressJump();
      jumps.push_back(frame + 1);
    }
    h.StepFrames(1);
    ++frame;
    if (pm && pm->HP < hp) {
      hp = pm->HP;
      std::printf("hit at %.2f s (x %.2f), %d left\n", frame / 60.0, c ? c->transform().Position().x : 0.0f, hp);
    }
    if (trace && c && std::getenv("BOSS_TRACE_FROM") && frame >= std::atoi(std::getenv("BOSS_TRACE_FROM")) * 60 &&
        frame % 3 == 0) {
      std::printf("  f %d girl %.2f %.2f g%d |", frame, c->transform().Position().x, c->transform().Position().y, c->grounded);
      for (BossCat* cat : eng::FindObjectsOfType<BossCat>())
        std::printf(" cat %.2f %.2f", cat->transform().Position().x, cat->transform().Position().y);
      std::printf("%s\n", jump ? " JUMP" : "");
    }
    // Each time a cat passes over or by her, and at what height above her feet.
    if (trace && c)
      for (BossCat* cat : eng::FindObjectsOfType<BossCat>()) {
        static std::map<const BossCat*, float> side;
        const float dx = cat->transform().Position().x - c->transform().Position().x;
        if (side.count(cat) && (side[cat] > 0) != (dx > 0))
          std::printf("pass %s at %.2f s, %.2f above her feet\n", cat->gameObject().Name().c_str(), frame / 60.0,
                      cat->transform().Position().y - c->transform().Position().y + kGirlFeet);
        side[cat] = dx;
      }
    // Each kitten's stage changes, with the time and its distance ahead of her.
    if (trace && c)
      for (BossKitten* k : eng::FindObjectsOfType<BossKitten>()) {
        static std::map<const BossKitten*, std::string> seen;
        if (seen[k] == k->Stage()) continue;
        seen[k] = k->Stage();
        std::printf("kitten %p %s at %.2f s, %.2f ahead\n", static_cast<const void*>(k), k->Stage(), frame / 60.0,
                    k->transform().Position().x - c->transform().Position().x);
      }
    if (trace && frame % 30 == 0 && c)
      std::printf("t %.2f x %.2f y %.2f state %s grounded %d\n", frame / 60.0, c->transform().Position().x,
                  c->transform().Position().y, pm ? pm->STATE.c_str() : "-", c->grounded);
    if (pm && pm->STATE == "Clear") {
      cleared = true;
      std::printf("%s cleared in %.3f s of play (frame %d), %d hearts left\n", level.c_str(), pm->PlayTime, frame, pm->HP);
      break;
    }
    if (pm && pm->STATE == "End") {
      std::printf("%s: knocked down at frame %d, x %.2f\n", level.c_str(), frame, c ? c->transform().Position().x : 0.0f);
      break;
    }
  }
  std::ofstream out(argv[2]);
  out << "# " << level << ": jumps recorded by tools/levels/boss_recorder (" << (cleared ? "clears" : "does not clear")
      << " the level)\n";
  for (int f : jumps) {
    char line[64];
    std::snprintf(line, sizeof line, "%.4f jump\n", (f - 0.5) / 60.0);
    out << line;
  }
  for (const auto& l : eng::Log::Captured())
    if (l.level == eng::LogLevel::Error) std::cerr << l.text << "\n";
  return cleared ? 0 : 1;
}
