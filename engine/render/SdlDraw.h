// Drawing pieces on SDL's renderer used by the render system: art textures rasterised per
// size bucket, fonts and text textures, and quads with the material effects. Internal to
// engine/render; game code never sees SDL.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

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
};

// SVG art is rasterised at the size it is drawn, rounded up to a bucket (steps of 2^(1/4),
// about 19%), so zooming re-rasterises only now and then; PNG art has one texture.
// Textures not drawn for a while are released.
class ArtTextures {
 public:
  explicit ArtTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ArtTextures() { Clear(); }
  ArtTextures(const ArtTextures&) = delete;
  ArtTextures& operator=(const ArtTextures&) = delete;

  // Texture of `art` for drawing at `scale` screen pixels per art pixel; nullptr when the
  // file cannot be read (logged once).
  ArtTexture* Get(const ArtFile& art, float scale);
  SDL_Texture* Silhouette(const ArtFile& art, ArtTexture& t);
  // Releases textures unused for kKeepFrames drawn frames.
  void EndFrame();
  void Clear();
  size_t Count() const { return byKey_.size(); }
  static int BucketOf(float scale);
  static float BucketScale(int bucket) { return std::exp2(static_cast<float>(bucket) / 4.0f); }
  static constexpr std::uint64_t kKeepFrames = 600;

 private:
  SDL_Surface* Load(const ArtFile& art, int bucket) const;
  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, ArtTexture> byKey_;  // art id and bucket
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
