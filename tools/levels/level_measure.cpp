// level_measure [LEVEL ...]
//
// Measures how a level asks and forgives, from its map and its recorded clear
// (tests/levels/inputs/LEVEL.txt), and prints a Markdown table for docs/levels.md:
//
// - jumps fatal if missed: each recorded jump left out in turn, the rest kept; it counts when
//   she then falls out of the level within 3 s (a jump whose miss costs a hit from an enemy
//   is counted apart);
// - hits an idle player takes per enemy stretch: the recorded run up to 10 units before each
//   enemy, then no input until she is 3 units past it (or 5 s);
// - gap widths from the map's ground, against her reach (a single jump carries her 6 units,
//   a second jump at the top of the first 8.5).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/anim/Animator.h"
#include "engine/app/InputScript.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tools/levels/LevelBot.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Enemy.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

using nlohmann::json;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Frames (from the scene's load, as the recorder counts them) of the recorded presses.
std::vector<int> RecordedFrames(const std::string& level) {
  const std::string file = std::string(GOLDLEAF_SOURCE_DIR) + "/tests/levels/inputs/" + level + ".txt";
  std::vector<int> frames;
  std::istringstream in(ReadText(file));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    frames.push_back(static_cast<int>(std::lround(std::stod(line) * 60 + 0.5)));
  }
  return frames;
}

struct Outcome {
  int falls = 0, hits = 0;
  bool cleared = false;
};

// Replays the presses; `idle(frame, x)` true holds back any press of that frame. Stops at
// `stop(frame, x)`, at the clear or the knock-down.
template <typename Idle, typename Stop>
Outcome Replay(const std::string& level, const std::vector<int>& presses, Idle idle, Stop stop) {
  Outcome out;
  eng::Harness h;
  if (!h.LoadScene(level)) return out;
  size_t next = 0;
  for (int frame = 0; frame < 60 * 150; ++frame) {
    Play_Manager* pm = Play_Manager::In();
    PlayerControl* c = eng::FindObjectOfType<PlayerControl>();
    if (!pm || !c) break;
    const float x = c->transform().Position().x, y = c->transform().Position().y;
    if (stop(frame, x)) break;
    while (next < presses.size() && presses[next] - 1 <= frame) {
      if (presses[next] - 1 == frame && !idle(frame, x)) h.PressJump();
      ++next;
    }
    const int hp = pm->HP;
    h.StepFrames(1);
    if (pm->HP < hp) (y < 0 ? out.falls : out.hits) += 1;
    if (pm->HP < hp && std::getenv("MEASURE_TRACE"))
      for (Enemy* e : eng::FindObjectsOfType<Enemy>())
        if (std::fabs(e->transform().Position().x - x) < 3)
          std::fprintf(stderr, "  hit at x %.2f y %.2f near %s (%.2f, %.2f) state %s\n", x, y, e->gameObject().Name().c_str(),
                       e->transform().Position().x, e->transform().Position().y,
                       e->gameObject().GetComponent<eng::Animator>()->CurrentStateName().c_str());
    if (pm->STATE == "Clear") {
      out.cleared = true;
      break;
    }
    if (pm->STATE == "End") break;
  }
  return out;
}

struct Gaps {
  std::vector<int> widths;
};

Gaps GapsOf(const std::string& level) {
  const json map = json::parse(ReadText(std::string(GOLDLEAF_SOURCE_DIR) + "/assets/maps/" + level + ".json"));
  Gaps g;
  for (const auto& layer : map["layers"]) {
    if (layer.value("name", "") != "Ground") continue;
    const int w = layer["width"], h = layer["height"];
    std::vector<bool> solid(w, false);
    for (int x = 0; x < w; ++x)
      for (int r = 0; r < h; ++r) solid[x] = solid[x] || layer["data"][r * w + x].get<int>() != 0;
    for (int x = 0; x < w;) {
      if (solid[x]) {
        ++x;
        continue;
      }
      int e = x;
      while (e < w && !solid[e]) ++e;
      if (x > 0 && e < w) g.widths.push_back(e - x);
      x = e;
    }
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  levelbot::BootGame();
  std::vector<std::string> levels;
  for (int i = 1; i < argc; ++i) levels.push_back(argv[i]);
  if (levels.empty()) levels = {"Level_1_1", "Level_1_2", "Level_1_3", "Level_1_4"};
  std::printf("| Level | Recorded jumps | Fatal if missed | A hit if missed | Enemy stretches | Hits to an idle player (each) | Gaps (tiles) | Single jump (up to 4) | Second jump (5 to 6) | Beyond reach (7+) |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
  for (const std::string& level : levels) {
    const std::vector<int> presses = RecordedFrames(level);
    int fatal = 0, hit = 0;
    for (size_t i = 0; i < presses.size(); ++i) {
      const int missed = presses[i];
      std::vector<int> rest = presses;
      rest.erase(rest.begin() + static_cast<long>(i));
      const Outcome o = Replay(
          level, rest, [](int, float) { return false; }, [&](int frame, float) { return frame > missed + 180; });
      if (o.falls > 0) ++fatal;
      else if (o.hits > 0) ++hit;
    }

    // Every enemy of the level, those that come out on the way included.
    // Kinds by their motion: walker (Move2D), slime (EnemyControl), diving bat (Move),
    // hovering bat (a tween).
    std::vector<std::pair<float, std::string>> enemies;  // start x, "name|kind"
    {
      eng::Harness h;
      if (h.LoadScene(level))
        // Hidden ones too: diving bats and ambushes come out as she nears.
        for (Enemy* e : eng::FindObjectsOfType<Enemy>(true)) {
          const std::string n = e->gameObject().Name();
          const std::string kind = n.find("Walker") != std::string::npos || n.find("Ambush") != std::string::npos ? "walker"
                                   : n.find("Diver") != std::string::npos                                      ? "diving bat"
                                   : n.find("Jumper") != std::string::npos                                     ? "slime"
                                   : n.find("Mover") != std::string::npos                                      ? "diving bat"
                                                                                                               : "hovering bat";
          enemies.push_back({e->transform().Position().x, n + "|" + kind});
        }
    }
    std::sort(enemies.begin(), enemies.end());
    std::map<std::string, std::vector<std::string>> hitsByKind;
    int stretches = 0;
    for (const auto& [startX, tag] : enemies) {
      const std::string name = tag.substr(0, tag.find('|')), kind = tag.substr(tag.find('|') + 1);
      bool started = false;
      int from = 0;
      float ex = startX;  // where the enemy is now: walkers and bats move
      const Outcome o = Replay(
          level, presses,
          [&](int frame, float x) {
            if (eng::GameObject* e = eng::FindObject(name)) ex = e->transform().Position().x;
            if (!started && x >= ex - 10) {
              started = true;
              from = frame;
            }
            return started;
          },
          [&](int frame, float x) { return started && (x > ex + 3 || frame > from + 300); });
      ++stretches;
      // "f": a pit on the way took her first (a fall, not a hit).
      hitsByKind[kind].push_back(std::to_string(o.hits) + (o.falls > 0 ? "f" : ""));
    }
    std::string hits;
    for (const auto& [kind, list] : hitsByKind) {
      hits += (hits.empty() ? "" : "; ") + kind + " ";
      for (size_t i = 0; i < list.size(); ++i) hits += (i ? " " : "") + list[i];
    }

    const Gaps g = GapsOf(level);
    std::string widths;
    int single = 0, second = 0, beyond = 0;
    for (int w : g.widths) {
      widths += (widths.empty() ? "" : " ") + std::to_string(w);
      (w <= 4 ? single : w <= 6 ? second : beyond) += 1;
    }
    std::printf("| %s | %zu | %d | %d | %d | %s | %s | %d | %d | %d |\n", level.c_str(), presses.size(), fatal, hit,
                stretches, hits.c_str(), widths.c_str(), single, second, beyond);
    std::fflush(stdout);
  }
  return 0;
}
