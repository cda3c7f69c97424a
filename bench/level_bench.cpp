// Level_1_1 played by its recorded clear for 60 s of game time (3600 frames of 1/60 s, as
// goldleaf --headless runs), from a fresh load per iteration. Reports frames simulated per
// second of wall time and the share of the time spent in the physics step: the bridge's
// FixedStep (transform sync, the Box2D step and the delivery of contacts), timed on its own
// by clocks placed either side of it in the engine's system list. Nothing is drawn, as in a
// headless run without a screenshot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/foundation/Tags.h"

namespace {

using Clock = std::chrono::steady_clock;

// Two markers around the physics system: the first starts the clock, the second stops it.
struct PhysicsClock {
  Clock::time_point started;
  double seconds = 0;
};
struct ClockStart : eng::EngineSystem {
  PhysicsClock* c = nullptr;
  void FixedStep(float) override { c->started = Clock::now(); }
};
struct ClockStop : eng::EngineSystem {
  PhysicsClock* c = nullptr;
  void FixedStep(float) override { c->seconds += std::chrono::duration<double>(Clock::now() - c->started).count(); }
};

std::string Input() {
  std::ifstream in(std::string(GOLDLEAF_SOURCE_ASSETS) + "/../tests/levels/inputs/Level_1_1.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_Level_1_1_SixtySeconds(benchmark::State& state) {
  eng::Log::SetEcho(false);
  const eng::InputScript script = eng::ParseInputScript(Input(), "Level_1_1.txt");
  if (!script.Ok() || script.actions.empty()) {
    state.SkipWithError("no recorded input for Level_1_1");
    return;
  }
  double physics = 0, total = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<eng::Harness>();
    eng::InputScriptPlayer player;
    player.Load(script.actions);
    h->engine().AddSystem(&player);
    if (!h->LoadScene("Level_1_1")) {
      state.SkipWithError("Level_1_1 did not load");
      return;
    }
    PhysicsClock clock;
    ClockStart start;
    ClockStop stop;
    start.c = stop.c = &clock;
    auto& world = h->engine().System<eng::PhysicsWorld>();
    h->engine().RemoveSystem(&world);
    h->engine().AddSystem(&start);
    h->engine().AddSystem(&world);
    h->engine().AddSystem(&stop);
    state.ResumeTiming();

    const auto t0 = Clock::now();
    h->StepFrames(3600);
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    physics += clock.seconds;
    frames += 3600;

    state.PauseTiming();
    h->engine().RemoveSystem(&start);
    h->engine().RemoveSystem(&stop);
    h->engine().RemoveSystem(&player);
    h.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_wall_s"] = static_cast<double>(frames) / total;
  state.counters["physics_share"] = physics / total;
  state.counters["game_over_physics"] = (total - physics) / physics;
}
BENCHMARK(BM_Level_1_1_SixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The types the benchmarked scenes are made of.
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  eng::SetTagNames(Tags::GameTagNames());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
