// Each level played by its recorded clear for 60 s of game time (3600 frames of 1/60 s, as
// goldleaf --headless runs), from a fresh load per iteration. The first frame, which
// starts the scene, is left out. Reports frames simulated per second of CPU time and the
// share of the time spent in the physics step: the bridge's FixedStep (transform sync, the
// Box2D step and the delivery of contacts), timed on its own by clocks placed either side
// of it in the engine's system list; game_over_physics is the rest (game and engine code)
// against it. Nothing is drawn, as in a headless run without a screenshot.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/foundation/Tags.h"

namespace {

// CPU time of this thread: other work on a shared machine does not count.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Two markers around the physics system: the first starts the clock, the second stops it.
struct PhysicsClock {
  double started = 0;
  double seconds = 0;
};
struct ClockStart : eng::EngineSystem {
  PhysicsClock* c = nullptr;
  void FixedStep(float) override { c->started = CpuNow(); }
};
struct ClockStop : eng::EngineSystem {
  PhysicsClock* c = nullptr;
  void FixedStep(float) override { c->seconds += CpuNow() - c->started; }
};

std::string Input(const std::string& level) {
  std::ifstream in(std::string(GOLDLEAF_SOURCE_ASSETS) + "/../tests/levels/inputs/" + level + ".txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_LevelSixtySeconds(benchmark::State& state, const char* level) {
  eng::Log::SetEcho(false);
  const eng::InputScript script = eng::ParseInputScript(Input(level), std::string(level) + ".txt");
  if (!script.Ok() || script.actions.empty()) {
    state.SkipWithError("no recorded input");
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
    if (!h->LoadScene(level)) {
      state.SkipWithError("the level did not load");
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

    h->StepFrames(1);  // the scene's start
    clock.seconds = 0;
    const double t0 = CpuNow();
    h->StepFrames(3599);
    total += CpuNow() - t0;
    physics += clock.seconds;
    frames += 3599;

    state.PauseTiming();
    h->engine().RemoveSystem(&start);
    h->engine().RemoveSystem(&stop);
    h->engine().RemoveSystem(&player);
    h.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_cpu_s"] = static_cast<double>(frames) / total;
  state.counters["physics_share"] = physics / total;
  state.counters["game_over_physics"] = (total - physics) / physics;
}
BENCHMARK_CAPTURE(BM_LevelSixtySeconds, Level_1_1, "Level_1_1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelSixtySeconds, Level_1_2, "Level_1_2")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelSixtySeconds, Level_1_3, "Level_1_3")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelSixtySeconds, Level_1_4, "Level_1_4")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
