// Real frames of the game drawn as a window draws them: every frame, into a 1600 x 900
// target of SDL's software renderer, game and drawing together. Each level plays its
// recorded clear; the menu opens the stage tab and a level's info window. The camera's
// field of view is narrowed for a while and widened again (twice) so that the run crosses
// zoom changes.
//
// Reported per case: p50, p99 and the worst frame after the first (ms), frames over
// 16.7 ms and over 33 ms after the first, and the floor: the same number of copies of the
// same on-screen sizes as the last frame drew, made without scaling from ready textures
// (ratio = p50 / floor). The copies are seen by wrapping SDL's drawing calls in this
// program: the engine's calls resolve to the wrappers here, which note each rectangle
// drawn and call SDL's own.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderSystem.h"
#include "game/foundation/Tags.h"

namespace {

struct Recording {
  bool on = false;
  std::vector<SDL_Rect> copies;  // on-screen rectangles, clipped to the target
  SDL_Renderer* renderer = nullptr;
};
Recording gRec;

void Note(SDL_Renderer* r, float x, float y, float w, float h) {
  if (!gRec.on || r != gRec.renderer) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  const int l = std::max(0, static_cast<int>(x)), t = std::max(0, static_cast<int>(y));
  const int rr = std::min(ow, static_cast<int>(x + w)), b = std::min(oh, static_cast<int>(y + h));
  if (rr > l && b > t) gRec.copies.push_back({l, t, rr - l, b - t});
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
  static auto real = Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
  if (d) Note(r, static_cast<float>(d->x), static_cast<float>(d->y), static_cast<float>(d->w), static_cast<float>(d->h));
  return real(r, t, s, d);
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
  static auto real = Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
  if (d) Note(r, d->x, d->y, d->w, d->h);
  return real(r, t, s, d);
}
int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
                      const SDL_FPoint* c, SDL_RendererFlip f) {
  static auto real = Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                                  const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
  if (d) Note(r, d->x, d->y, d->w, d->h);
  return real(r, t, s, d, a, c, f);
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* d) {
  static auto real = Real<int (*)(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
  if (d) Note(r, d->x, d->y, d->w, d->h);
  return real(r, d);
}
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int ni) {
  static auto real =
      Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");
  if (n > 0) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
    Note(r, x0, y0, x1 - x0, y1 - y0);
  }
  return real(r, t, v, n, idx, ni);
}
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1600, kH = 900;

std::string ReadInput(const std::string& relative) {
  std::ifstream in(std::string(GOLDLEAF_SOURCE_ASSETS) + "/../" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double Rank(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(k, 1, v.size()) - 1];
}

// Unscaled, blended copies of textures of the recorded sizes: what drawing that frame
// must cost at least on this renderer.
double FloorMs(SDL_Renderer* r, const std::vector<SDL_Rect>& copies) {
  std::vector<SDL_Texture*> textures;
  for (const SDL_Rect& c : copies) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 150, 100, 200));
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    textures.push_back(t);
  }
  std::vector<double> times;
  for (int i = 0; i < 60; ++i) {
    const auto t0 = Clock::now();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (size_t k = 0; k < copies.size(); ++k) SDL_RenderCopy(r, textures[k], nullptr, &copies[k]);
    SDL_RenderFlush(r);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  return Rank(times, 0.5);
}

void SetZoom(float factor) {
  for (eng::FollowCamera* f : eng::FindObjectsOfType<eng::FollowCamera>()) f->FieldOfView *= factor;
}

void RunFrames(benchmark::State& state, const std::string& scene, const std::string& input, int frames) {
  eng::Log::SetEcho(false);
  const eng::InputScript script = eng::ParseInputScript(ReadInput(input), input);
  if (!script.Ok()) {
    state.SkipWithError("bad input file");
    return;
  }
  for (auto _ : state) {
    auto h = std::make_unique<eng::Harness>();
    eng::InputScriptPlayer player;
    player.Load(script.actions);
    h->engine().AddSystem(&player);
    auto& render = h->engine().System<eng::RenderSystem>();
    if (!render.AttachOffscreen(kW, kH)) {
      state.SkipWithError("no offscreen target");
      return;
    }
    render.SetDrawEveryFrame(true);
    render.UseFontMetrics();
    if (!h->LoadScene(scene)) {
      state.SkipWithError("scene did not load");
      return;
    }
    gRec.renderer = render.Target();
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
      // Two zoom changes on the way: in, and back out a while later.
      if (f == frames / 4 || f == frames * 5 / 8) SetZoom(0.8f);
      if (f == frames * 3 / 8 || f == frames * 7 / 8) SetZoom(1.25f);
      gRec.on = f == frames - 1;
      gRec.copies.clear();
      const auto t0 = Clock::now();
      h->StepFrames(1);
      SDL_RenderFlush(render.Target());
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      gRec.on = false;
    }
    const std::vector<SDL_Rect> copies = gRec.copies;
    const double floor = FloorMs(render.Target(), copies);
    std::vector<double> after(times.begin() + 1, times.end());
    const double p50 = Rank(after, 0.5);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = Rank(after, 0.99);
    state.counters["worst_after_first_ms"] = *std::max_element(after.begin(), after.end());
    state.counters["first_ms"] = times.front();
    state.counters["over_16ms"] = static_cast<double>(std::count_if(after.begin(), after.end(), [](double t) { return t > 1000.0 / 60; }));
    state.counters["over_33ms"] = static_cast<double>(std::count_if(after.begin(), after.end(), [](double t) { return t > 33.4; }));
    state.counters["copies"] = static_cast<double>(copies.size());
    state.counters["floor_ms"] = floor;
    state.counters["p50_over_floor"] = floor > 0 ? p50 / floor : 0;
    gRec.renderer = nullptr;
    h->engine().RemoveSystem(&player);
    h.reset();
  }
}

void BM_LevelFrames(benchmark::State& state, const char* level) {
  RunFrames(state, level, std::string("tests/levels/inputs/") + level + ".txt", 1200);
}
BENCHMARK_CAPTURE(BM_LevelFrames, Level_1_1, "Level_1_1")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrames, Level_1_2, "Level_1_2")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrames, Level_1_3, "Level_1_3")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrames, Level_1_4, "Level_1_4")->Unit(benchmark::kSecond)->Iterations(1);

void BM_MenuWithLevelInfo(benchmark::State& state) {
  RunFrames(state, "Main", "tests/frontend/inputs/level_info.txt", 480);
}
BENCHMARK(BM_MenuWithLevelInfo)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
