// level_recorder LEVEL OUT.txt [--trace]
//
// Plays a level headless with a bot that reads the ground ahead (gaps, walls, enemies) and
// writes every jump it makes as a line of an input file. Frames are 1/60 s as in
// goldleaf --headless, and each jump is written at the middle of its frame, so a replay
// presses the key in the very same frame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameTypes.h"
#include "game/foundation/Tags.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

bool GroundBelow(eng::Vec2 from, float depth) {
  for (const auto& hit : eng::Physics2D::RayCastAll(from, {0, -1}, depth, eng::TriggerQuery::Ignore))
    if (hit.collider->gameObject().CompareTag(Tags::Ground)) return true;
  return false;
}

bool Tagged(const eng::RaycastHit2D& hit, eng::Tag tag) {
  const eng::GameObject* o = &hit.collider->gameObject();
  for (; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
    if (o->CompareTag(tag)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: level_recorder LEVEL OUT.txt [--trace]\n";
    return 2;
  }
  const std::string level = argv[1];
  const bool trace = argc > 3 && std::string(argv[3]) == "--trace";
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  eng::SetTagNames(Tags::GameTagNames());
  eng::Harness h;
  if (!h.LoadScene(level)) {
    for (const auto& l : eng::Log::Captured()) std::cerr << l.text << "\n";
    return 1;
  }
  std::vector<int> jumps;
  int frame = 0, lastJump = -100;
  const int maxFrames = 60 * 150;
  bool cleared = false;
  while (frame < maxFrames) {
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    bool jump = false;
    if (pm && c && pm->STATE == "Playing" && c->IsActive) {
      auto* body = c->gameObject().GetComponent<eng::Rigidbody2D>();
      const eng::Vec3 p = c->transform().Position();
      const eng::Vec2 v = body->Velocity();
      const float feet = p.y - 1.08f;
      const float ahead = std::max(6.0f, v.x) * 0.18f + 0.6f;
      if (c->grounded == 0 && frame - lastJump > 6) {
        // A floor below a platform's edge is not a gap: look all the way down.
        const bool gap = !GroundBelow({p.x + ahead, feet + 0.5f}, 12.0f);
        bool wall = false, enemy = false;
        for (const auto& hit : eng::Physics2D::RayCastAll({p.x, feet + 0.3f}, {1, 0}, ahead + 0.6f, eng::TriggerQuery::Ignore))
          if (Tagged(hit, Tags::Ground)) wall = true;
        for (float dy : {0.2f, 0.9f, 1.6f})
          for (const auto& hit : eng::Physics2D::RayCastAll({p.x, feet + dy}, {1, 0}, std::max(6.0f, v.x) * 0.45f + 1.2f))
            if (Tagged(hit, Tags::Enemy) && hit.collider->gameObject().ActiveInHierarchy()) enemy = true;
        jump = gap || wall || enemy;
      } else if (c->grounded == 1 && v.y < 0.5f && frame - lastJump > 10) {
        // Near the top of the first jump with no floor in reach: the second jump.
        const bool floor = GroundBelow({p.x + 2.5f, p.y}, 12.0f) || GroundBelow({p.x + 1.0f, p.y}, 12.0f);
        jump = !floor;
      }
    }
    if (jump) {
      h.PressJump();
      jumps.push_back(frame + 1);
      lastJump = frame;
    }
    h.StepFrames(1);
    ++frame;
    if (trace && frame % 30 == 0 && c)
      std::printf("t %.2f x %.2f y %.2f state %s grounded %d\n", frame / 60.0, c->transform().Position().x,
                  c->transform().Position().y, pm ? pm->STATE.c_str() : "-", c->grounded);
    if (pm && pm->STATE == "Clear") {
      cleared = true;
      std::printf("%s cleared in %.3f s of play (frame %d)\n", level.c_str(), pm->PlayTime, frame);
      break;
    }
    if (pm && pm->STATE == "End") {
      std::printf("%s: knocked down at frame %d, x %.2f\n", level.c_str(), frame, c ? c->transform().Position().x : 0.0f);
      break;
    }
  }
  std::ofstream out(argv[2]);
  out << "# " << level << ": jumps recorded by tools/levels/level_recorder (" << (cleared ? "clears" : "does not clear")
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
