// The frame statistics over runs of growing length: the cost of adding one frame, and the
// memory the statistics hold (the "bytes" counter), which must not grow with the run.
#include <benchmark/benchmark.h>

#include "engine/app/FrameStats.h"

namespace {

void BM_FrameStatsRun(benchmark::State& state) {
  const long frames = state.range(0);
  size_t bytes = 0;
  for (auto _ : state) {
    eng::FrameStats stats;
    for (long i = 0; i < frames; ++i) stats.Add(0.001 + static_cast<double>(i % 257) * 1e-5);
    benchmark::DoNotOptimize(stats.Summarize());
    bytes = stats.MemoryBytes();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * frames);
}
// A minute, an hour and a day at 60 frames a second.
BENCHMARK(BM_FrameStatsRun)->Arg(3600)->Arg(216000)->Arg(5184000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
