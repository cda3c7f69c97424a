// Drawing pieces on SDL's renderer used by the render system: art textures rasterised per
// size bucket, fonts and text textures, and quads with the material effects. Internal to
// engine/render; game code never sees SDL.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Art.h"
#include "engine/render/DrawList.h"

namespace eng {

class Material;

// ---- art textures ----

struct ArtTexture {
  SDL_Texture* texture = nullptr;
  SDL_Texture* silhouette = nullptr;  // white with the art's alpha, made on first use
  int width = 0, height = 0;
  int bucket = 0;
  std::uint64_t lastUsed = 0;
  bool failed = false;
  // Every pixel fully covered: drawn upright at full alpha it can replace what is under it
  // instead of blending, which the software renderer does as a row copy.
  bool opaque = false;
};

class RasterPool;

// SVG art is rasterised at the size it is drawn, rounded up to a bucket (steps of 2^(1/4),
// about 19%), so zooming re-rasterises only now and then; PNG art has one texture.
// Textures not drawn for a while are released.
//
// Art is rasterised on worker threads. Art with no texture yet makes Get return nullptr
// and the frame Missed(): the render system waits for every picture the frame asked for,
// all made side by side, and draws the frame again. With SetDrawNearest (windows), art
// that has a texture at another size draws with the nearest one while the new size is
// made, so a zoom never stalls a frame; captures and headless runs always get the size
// they ask for, so their pictures stay the same run after run.
class ArtTextures {
 public:
  explicit ArtTextures(SDL_Renderer* renderer);
  ~ArtTextures();
  ArtTextures(const ArtTextures&) = delete;
  ArtTextures& operator=(const ArtTextures&) = delete;

  // Texture of `art` for drawing at `scale` screen pixels per art pixel; nullptr when the
  // file cannot be read (logged once) or the picture is still being made.
  ArtTexture* Get(const ArtFile& art, float scale);
  void SetDrawNearest(bool on) { drawNearest_ = on; }
  bool DrawNearest() const { return drawNearest_; }
  // Whether a Get since the last call found nothing to draw; cleared by the call.
  bool TakeMissed() {
    const bool m = missed_;
    missed_ = false;
    return m;
  }
  // Waits for every picture being made and turns them into textures.
  void FinishAll();
  // Waits only for the pictures a Get found missing, and takes in whatever else is done.
  void FinishMissed();
  // Holds the workers before their next picture while on (a test seam: no frame may wait
  // for art while they are held).
  void HoldWorkersForTests(bool on);
  // Starts making the picture Get(art, scale) would want, without waiting for it.
  void Prefetch(const ArtFile& art, float scale);
  // A new scene has started: pictures its first frame did not draw go at the end of it.
  void SceneChanged() { sceneStart_ = frame_; }
  static constexpr std::uint64_t kSceneKeepFrames = 0;
  SDL_Texture* Silhouette(const ArtFile& art, ArtTexture& t);
  // The art at exactly w x h pixels, mirrored as asked, made from `source` (its size
  // bucket): drawn upright at that size it is a plain copy, where a scaled copy costs the
  // software renderer a filtered stretch every frame. A size is made once it has been asked
  // for in kExactSettleFrames frames running, so sizes that change as a zoom passes keep
  // the scaled copy; making is held to kExactPixelsPerFrame a frame so that a new view
  // costs no hitch, and all copies together to kExactMaxHeldPixels. nullptr while not made.
  SDL_Texture* Exact(const ArtFile& art, ArtTexture& source, int w, int h, bool flipX, bool flipY);
  size_t ExactCount() const {
    size_t n = 0;
    for (const auto& [key, e] : exact_) n += e.texture ? 1 : 0;
    return n;
  }
  static constexpr std::uint64_t kExactKeepFrames = 30;
  static constexpr std::uint64_t kExactSettleFrames = 3;
  static constexpr long kExactPixelsPerFrame = 2'000'000;
  static constexpr long kExactMaxHeldPixels = 6'000'000;  // 24 MB
  // Releases textures unused for kKeepFrames drawn frames.
  void EndFrame();
  void Clear();
  size_t Count() const { return byKey_.size(); }
  static int BucketOf(float scale);
  static float BucketScale(int bucket) { return std::exp2(static_cast<float>(bucket) / 4.0f); }
  static constexpr std::uint64_t kKeepFrames = 600;
  // Small pictures cost little to keep and would cost a hitch to make again.
  static constexpr std::uint64_t kKeepSmallFrames = 3600;
  static constexpr long kSmallPixels = 512 * 512;
  // Large pictures cost much to keep; after a zoom the nearest size stands in while an
  // old size is made again.
  static constexpr std::uint64_t kKeepLargeFrames = 120;
  static constexpr long kLargePixels = 1'000'000;

 private:
  struct Job;
  SDL_Surface* Load(const ArtFile& art, int bucket) const;
  static SDL_Surface* LoadFile(const std::filesystem::path& file, ArtFile::Kind kind, Vec2 pixelSize, int bucket);
  int BucketFor(const ArtFile& art, float scale) const;
  void Adopt(std::uint64_t key, ArtTexture& t, SDL_Surface* s, bool opaque, const std::filesystem::path& file);
  // Turns the picture made for `key` into its texture; false while it is being made.
  bool TakeIn(std::uint64_t key);
  // Takes in pictures that are done, up to about `pixels` of them (after waiting for all
  // with `wait`).
  void CollectDone(bool wait, long pixels);
  static constexpr long kTakeInPixelsPerFrame = 1'000'000;
  void Submit(std::uint64_t key, const ArtFile& art, int bucket, bool urgent);
  void Queue(const std::shared_ptr<Job>& job, bool urgent);
  std::vector<std::uint64_t> missedKeys_;
  SDL_Renderer* renderer_;
  std::unique_ptr<RasterPool> pool_;
  bool holdWorkers_ = false;
  std::unordered_map<std::uint64_t, std::shared_ptr<Job>> jobs_;  // by key, while being made
  bool drawNearest_ = false;
  bool missed_ = false;
  std::uint64_t sceneStart_ = 0;
  std::unordered_map<std::uint64_t, ArtTexture> byKey_;  // art id and bucket
  struct ExactTexture {
    SDL_Texture* texture = nullptr;
    long pixels = 0;
    std::uint64_t firstAsked = 0, lastUsed = 0;
  };
  void DropExact(ExactTexture& e);
  long exactPixels_ = 0;  // held by the copies made
  std::unordered_map<std::uint64_t, ExactTexture> exact_;  // art id, size and mirroring
  long exactPixelsLeft_ = kExactPixelsPerFrame;
  std::uint64_t frame_ = 0;
};

// ---- text ----

// DejaVu Sans at pixel sizes, regular and bold; works without any renderer (measuring).
class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  bool Usable() const { return usable_; }
  TTF_Font* Get(bool bold, int pixels);
  // Size in pixels of `text` (lines split at '\n') set at `pixels`.
  Vec2 Measure(const std::string& text, int pixels, bool bold);

 private:
  bool usable_ = false;
  const char* regular_ = "";  // font files, chosen once
  const char* bold_ = "";
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t lastUsed = 0;
};

// White text textures (coloured when drawn) by text, size, weight, wrap width and alignment.
class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
  ~TextTextures() { Clear(); }
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;
  const TextTexture* Get(const std::string& text, int pixels, bool bold, int wrapPixels, TextAlign align);
  void EndFrame();
  void Clear();
  size_t Count() const { return byKey_.size(); }
  static constexpr std::uint64_t kKeepFrames = 120;

 private:
  SDL_Renderer* renderer_;
  Fonts& fonts_;
  std::unordered_map<std::string, TextTexture> byKey_;
  std::uint64_t frame_ = 0;
};

// ---- quads ----

// A quad on screen, corners in pixels: top-left, top-right, bottom-right, bottom-left of
// the art. `parallelogram` is true when it is an affine image of the art (any 2D
// rotation, scale and mirroring), false for a quad seen at an angle.
struct ScreenQuad {
  Vec2 tl, tr, br, bl;
  bool parallelogram = true;
  Vec2 At(float u, float v) const {  // bilinear, u along the top edge, v down
    return Lerp(Lerp(tl, tr, u), Lerp(bl, br, u), v);
  }
};

struct QuadStyle {
  Color color{};
  bool flipX = false, flipY = false;  // mirror the art inside the quad
  float u1 = 1;                       // fraction of the art's width shown (fill from the left)
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// Where an upright quad lands on whole pixels (as DrawQuad snaps it) and how the art is
// mirrored there; false for a turned or slanted quad.
struct UprightPlacement {
  SDL_Rect rect{};
  bool flipX = false, flipY = false;
};
bool PlaceUpright(const ScreenQuad& q, const QuadStyle& s, UprightPlacement& out);
// Copies a texture of exactly rect's size, unmirrored, with the style's colour and blend.
void DrawExact(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& rect, const QuadStyle& s);

// Draws `texture` (or a plain colour when null) over the quad. Upright rectangles go
// through SDL_RenderCopy, rotated or mirrored ones through SDL_RenderCopyEx, anything
// else through SDL_RenderGeometry.
void DrawQuad(SDL_Renderer* r, SDL_Texture* texture, const ScreenQuad& q, const QuadStyle& s);

// The effects of the material's shader around a quad: what goes under the art
// ("Outline") and what goes over it ("Shine"). `silhouette` is the art in white.
void DrawUnderlay(SDL_Renderer* r, SDL_Texture* silhouette, const ScreenQuad& q, const QuadStyle& s, const Material& m);
void DrawOverlay(SDL_Renderer* r, SDL_Texture* silhouette, const ScreenQuad& q, const QuadStyle& s, const Material& m);
bool NeedsSilhouette(const Material& m);

}  // namespace eng
