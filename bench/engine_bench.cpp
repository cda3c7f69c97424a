// One frame of a busy scene: 2,000 objects with an Update, 200 running routines and 200
// running tweens, against the floor of a plain loop making 2,000 virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/tween/Tween.h"

namespace {

class Spinner : public eng::Component {
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
  eng::Routine Tick() {
    for (;;) {
      angle += 1;
      co_await eng::NextFrame();
    }
  }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct Plain : PlainBase {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

// The objects are reached through an opaque pointer so that the compiler makes real
// indirect calls, as the engine's loop does, instead of guessing the one target.
void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objs;
  for (int i = 0; i < 2000; ++i) objs.push_back(std::make_unique<Plain>());
  std::vector<PlainBase*> raw;
  for (auto& o : objs) raw.push_back(o.get());
  PlainBase** list = raw.data();
  benchmark::DoNotOptimize(list);
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) list[i]->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualCalls);

void BM_UpdatesOnly(benchmark::State& state) {
  eng::Harness h;
  for (int i = 0; i < 2000; ++i) eng::CreateObject("O")->AddComponent<Spinner>();
  h.StepFrames(2);
  for (auto _ : state) h.StepFrames(1);
}
BENCHMARK(BM_UpdatesOnly);

class Idle : public eng::Component {};

// The frame's own cost with nothing to update: what the floor comparison leaves out.
void BM_EmptyFrame(benchmark::State& state) {
  eng::Harness h;
  for (int i = 0; i < 2000; ++i) eng::CreateObject("O")->AddComponent<Idle>();
  h.StepFrames(2);
  for (auto _ : state) h.StepFrames(1);
}
BENCHMARK(BM_EmptyFrame);

void BM_BusyFrame(benchmark::State& state) {
  eng::Harness h;
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 2000; ++i) spinners.push_back(eng::CreateObject("O")->AddComponent<Spinner>());
  for (int i = 0; i < 200; ++i) spinners[i]->StartRoutine(spinners[i]->Tick(), "Tick");
  for (int i = 0; i < 200; ++i)
    eng::Tweens::Move(spinners[1000 + i]->gameObject(), {10, 5, 0}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  h.StepFrames(2);
  for (auto _ : state) h.StepFrames(1);
}
BENCHMARK(BM_BusyFrame);

}  // namespace

BENCHMARK_MAIN();
