// The main of every benchmark of the whole game (a bench/*.cpp with no .link file): the
// game's types and tags first, as the game registers them, then the benchmarks.
#include <benchmark/benchmark.h>

#include "engine/app/EngineTypes.h"
#include "engine/core/Tag.h"
#include "game/GameTypes.h"
#include "game/foundation/Tags.h"

int main(int argc, char** argv) {
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  eng::SetTagNames(Tags::GameTagNames());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
