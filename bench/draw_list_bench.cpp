// What the renderer pays each frame to find what it draws in a world of many objects that
// draw nothing (tiles' colliders, triggers, empty parents): the sprites and the main camera
// from the lists they keep themselves, against a scan of every object as the finders do.
// The list rows stay flat as the idle objects grow; the scan rows grow with them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class Idle : public eng::Component {};

constexpr int kSprites = 200;

// `idle` objects that draw nothing, then the sprites, then the camera last in the world.
std::unique_ptr<eng::Harness> World(int idle) {
  auto h = std::make_unique<eng::Harness>();
  for (int i = 0; i < idle; ++i) eng::CreateObject("O")->AddComponent<Idle>();
  for (int i = 0; i < kSprites; ++i) eng::CreateObject("S")->AddComponent<eng::SpriteRenderer>();
  eng::CreateObject("Camera")->AddComponent<eng::Camera>();
  h->StepFrames(1);
  return h;
}

void BM_SpritesFromTheirList(benchmark::State& state) {
  auto h = World(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int n = 0;
    eng::SpriteRenderer::EnabledSprites().ForEach([&](eng::SpriteRenderer*) { ++n; });
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SpritesFromTheirList)->Arg(1000)->Arg(10000);

void BM_SpritesByWorldScan(benchmark::State& state) {
  auto h = World(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int n = 0;
    for (eng::SpriteRenderer* s : eng::FindObjectsOfType<eng::SpriteRenderer>()) n += s->Enabled() ? 1 : 0;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SpritesByWorldScan)->Arg(1000)->Arg(10000);

void BM_MainCameraFromItsList(benchmark::State& state) {
  auto h = World(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(eng::Camera::Main());
}
BENCHMARK(BM_MainCameraFromItsList)->Arg(1000)->Arg(10000);

void BM_MainCameraByWorldScan(benchmark::State& state) {
  auto h = World(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    eng::Camera* main = nullptr;
    for (eng::Camera* c : eng::FindObjectsOfType<eng::Camera>())
      if (c->Enabled()) {
        main = c;
        break;
      }
    benchmark::DoNotOptimize(main);
  }
}
BENCHMARK(BM_MainCameraByWorldScan)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
