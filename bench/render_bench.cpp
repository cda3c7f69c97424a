// A busy frame at 1600 x 900 in SDL's software renderer: 1,000 world sprites and 50 canvas
// texts drawn through our render system (sorting, projection, texture caches, canvas
// bridge), against the same SDL_RenderCopy calls made directly with textures of the same
// sizes. Compare BM_RenderSystem with BM_DirectRenderCopy; the target is a ratio of 1.3 or less.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SdlDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiTypes.h"

namespace {

constexpr int kSprites = 1000;
constexpr int kTexts = 50;
// Sprites pick from this list with i % 5, so each name serves 200 of the 1,000. The 5 in the
// constructor must match the list's length.
const char* const kArt[] = {"art/items/coin_0", "art/items/banana", "art/tiles/stage1/ground_top", "art/items/trashcan",
                            "art/fx/particle"};

// Both benchmarks draw from one instance. The constructor fills the world and the canvas, then
// PrepareDirect turns them into a flat list of copies. The canvas callback captures this, so an
// instance must stay where it was built.
struct Scene {
  std::unique_ptr<eng::Harness> harness;
  eng::RenderSystem* render = nullptr;
  std::vector<eng::CanvasCommand> canvas;

  // What the direct loop draws: one texture and one rectangle per sprite and text.
  struct Copy {
    // Borrowed from the textures list below; many copies can point at the same texture.
    SDL_Texture* texture;
    SDL_FRect dst;
    SDL_Color color;
  };
  std::vector<SDL_Texture*> textures;
  std::vector<Copy> copies;
  TTF_Font* font = nullptr;

  Scene() {
    eng::Harness::Options o;
    harness = std::make_unique<eng::Harness>(o);
    render = &harness->engine().System<eng::RenderSystem>();
    render->AttachOffscreen(1600, 900);
    render->SetDrawEveryFrame(false);
    auto* cam = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    // Sprites spread over the view, about 40 to 60 pixels each, a few sorting orders.
    for (int i = 0; i < kSprites; ++i) {
      eng::GameObject* g = eng::CreateObject(std::to_string(i));
      // Stepping by 37 modulo 100 and 53 modulo 97 scatters the sprites without randomness, and no
      // position repeats within 1,000. Sprite 1 lands at about (-2.47, 0.48).
      g->transform().SetPosition(
          {-9.5f + 19.0f * ((i * 37) % 100) / 100.0f, -5.2f + 10.4f * ((i * 53) % 97) / 97.0f, 0});
      g->transform().SetLocalScale({0.6f, 0.6f, 1});
      auto* s = g->AddComponent<eng::SpriteRenderer>();
      s->SetSprite(kArt[i % 5]);
      // Orders 0, 1 and 2 alternate in creation order, so the sprites arrive unsorted.
      s->SetSortingOrder(i % 3);
    }
    for (int i = 0; i < kTexts; ++i) {
      eng::CanvasCommand c;
      c.kind = eng::CanvasCommand::Kind::Text;
      // The texts run from "Score 1000" to "Score 1343", all different, so none can reuse
      // another's rendered string.
      c.text.text = std::to_string(1000 + i * 7);
      c.text.text.insert(0, "Score ");
      // Five columns and ten rows cover the target: text 7 starts at (640, 90).
      c.text.rectMin = {static_cast<float>((i % 5) * 320), static_cast<float>((i / 5) * 90)};
      c.text.rectSize = {300, 80};
      c.text.fontSize = 32;
      c.text.align = eng::TextAlign::UpperLeft;
      canvas.push_back(c);
    }
    eng::CanvasBridge::Get().collect = [this](std::vector<eng::CanvasCommand>& out) { out = canvas; };
    harness->StepFrames(1);
    render->RenderFrame();  // warm the caches
    PrepareDirect();
  }

  // The textures were made with the harness's renderer, so they are destroyed before the harness.
  // The callback is cleared because it points into this object.
  ~Scene() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    eng::CanvasBridge::Get().collect = nullptr;
    harness.reset();
  }

  // Needs the sprites, the canvas and the render target in place, so the constructor calls it
  // last.
  void PrepareDirect() {
    SDL_Renderer* r = render->Target();
    const eng::Vec2 screen{1600, 900};
    std::vector<eng::SpriteRenderer*> sprites = eng::FindObjectsOfType<eng::SpriteRenderer>();
    // A stable sort keeps sprites of equal order in the sequence the finder returned.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::map<std::pair<std::string, int>, SDL_Texture*> made;
    for (eng::SpriteRenderer* s : sprites) {
      const eng::ArtFile* art = eng::FindArt(s->Sprite());
      // The eye position repeats the camera's from the constructor, and the 0.6 below repeats the
      // sprites' scale. Change them together, or the copies stop matching the scene.
      const auto p = eng::CameraMath::WorldToScreen({0, 0, -10}, 60, screen, s->transform().Position());
      const eng::Vec2 size = s->Size() * 0.6f * p.pixelsPerUnit;
      const int bucket = eng::ArtTextures::BucketOf(size.x / art->pixelSize.x);
      // A reference into the map: a new key starts null, and the assignment below fills the cache
      // for later sprites of the same art and bucket.
      SDL_Texture*& tex = made[{s->Sprite(), bucket}];
      if (!tex) {
        SDL_RWops* rw = SDL_RWFromFile(art->file.string().c_str(), "rb");
        const int w = static_cast<int>(std::ceil(art->pixelSize.x * eng::ArtTextures::BucketScale(bucket)));
        // A height of 0 makes SDL_image derive it from the width, keeping the art's proportions.
        SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, w, 0);
        SDL_RWclose(rw);
        tex = SDL_CreateTextureFromSurface(r, surf);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_FreeSurface(surf);
        textures.push_back(tex);
      }
      // Whole-pixel edges, as the render system draws upright art.
      const float l = std::round(p.pixel.x - size.x / 2), t = std::round(p.pixel.y - size.y / 2);
      // Width is the difference of rounded edges: edges at 77.4 and 122.8 become 77 and 123,
      // giving 46 pixels where rounding the width of 45.4 would give 45.
      copies.push_back({tex,
                        {l, t, std::round(p.pixel.x + size.x / 2) - l, std::round(p.pixel.y + size.y / 2) - t},
                        {255, 255, 255, 255}});
    }
    font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
    for (const eng::CanvasCommand& c : canvas) {
      // Size 32 and the wrap width of 300 repeat the canvas command's values.
      SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, c.text.text.c_str(), {255, 255, 255, 255}, 300);
      SDL_Texture* tex = SDL_CreateTextureFromSurface(r, surf);
      textures.push_back(tex);
      copies.push_back({tex,
                        {c.text.rectMin.x, c.text.rectMin.y, static_cast<float>(surf->w), static_cast<float>(surf->h)},
                        {255, 255, 255, 255}});
      SDL_FreeSurface(surf);
    }
  }
};

// Built on the first call, which must come after main has registered the types. Setup stays
// outside both timed loops.
Scene& Shared() {
  static Scene scene;
  return scene;
}

void BM_RenderSystem(benchmark::State& state) {
  Scene& s = Shared();
  for (auto _ : state) {
    s.render->RenderFrame();
    // SDL may queue drawing commands; flushing makes their execution part of the measured time.
    SDL_RenderFlush(s.render->Target());
  }
  state.counters["sprites"] = s.render->LastFrame().sprites;
  state.counters["texts"] = s.render->LastFrame().texts;
}
BENCHMARK(BM_RenderSystem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DirectRenderCopy(benchmark::State& state) {
  Scene& s = Shared();
  SDL_Renderer* r = s.render->Target();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
    SDL_RenderClear(r);
    for (const Scene::Copy& c : s.copies) {
      // Colour and alpha modulation are stored in the texture, which copies share, so they are set
      // before each draw.
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
    }
    SDL_RenderFlush(r);
  }
  // Should equal the other benchmark's sprites plus texts if nothing was skipped there: 1,000 + 50
  // = 1,050.
  state.counters["copies"] = static_cast<double>(s.copies.size());
}
BENCHMARK(BM_DirectRenderCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The types the benchmarked scenes are made of.
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
