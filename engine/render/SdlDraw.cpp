#include "engine/render/SdlDraw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

constexpr int kMaxTextureSide = 4096;
// Every text of the game is set in one rounded face (Debian's fonts-quicksand, installed by
// scripts/setup.sh); DejaVu only stands in on a machine without it, so text still shows.
constexpr const char* kQuicksandRegular = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Texture coordinates of the quad point (u, v), with the style's fill and mirroring.
SDL_FPoint TexCoord(float u, float v, const QuadStyle& s) {
  const float tu = s.flipX ? s.u1 * (1 - u) : s.u1 * u;
  const float tv = s.flipY ? 1 - v : v;
  return {tu, tv};
}

// A convex polygon given in the quad's (u, v) coordinates, one colour per corner.
void DrawPolygon(SDL_Renderer* r, SDL_Texture* texture, const ScreenQuad& q, const std::vector<Vec2>& uv,
                 const std::vector<SDL_Color>& colors, const QuadStyle& s) {
  if (uv.size() < 3) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(uv.size());
  for (size_t i = 0; i < uv.size(); ++i) {
    const Vec2 at = q.At(uv[i].x, uv[i].y);
    verts.push_back({{at.x, at.y}, colors[i], TexCoord(uv[i].x, uv[i].y, s)});
  }
  std::vector<int> idx;
  for (size_t i = 1; i + 1 < uv.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, s.blend);
  } else {
    SDL_SetRenderDrawBlendMode(r, s.blend);
  }
  SDL_RenderGeometry(r, texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void DrawPolygon(SDL_Renderer* r, SDL_Texture* texture, const ScreenQuad& q, const std::vector<Vec2>& uv,
                 SDL_Color color, const QuadStyle& s) {
  DrawPolygon(r, texture, q, uv, std::vector<SDL_Color>(uv.size(), color), s);
}

}  // namespace

// ---- art textures ----

int ArtTextures::BucketOf(float scale) {
  if (!(scale > 0)) return -40;
  return std::clamp(static_cast<int>(std::ceil(4.0f * std::log2(scale) - 1e-4f)), -40, 40);
}

SDL_Surface* ArtTextures::Load(const ArtFile& art, int bucket) const {
  const std::string file = art.file.string();
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  if (art.kind == ArtFile::Kind::Png) return IMG_Load_RW(rw, 1);
  const int w = std::max(1, static_cast<int>(std::ceil(art.pixelSize.x * BucketScale(bucket))));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, 0);
  SDL_RWclose(rw);
  return s;
}

ArtTexture* ArtTextures::Get(const ArtFile& art, float scale) {
  int bucket = 0;
  if (art.kind == ArtFile::Kind::Svg) {
    bucket = BucketOf(scale);
    const float side = std::max(art.pixelSize.x, art.pixelSize.y);
    while (bucket > -40 && side * BucketScale(bucket) > kMaxTextureSide) --bucket;
    while (bucket < 40 && side * BucketScale(bucket) < 1) ++bucket;
  }
  auto [it, made] = byKey_.try_emplace((art.id << 8) | static_cast<std::uint64_t>(bucket + 64));
  ArtTexture& t = it->second;
  t.lastUsed = frame_;
  if (made) {
    t.bucket = bucket;
    SDL_Surface* s = Load(art, bucket);
    if (s) {
      t.texture = SDL_CreateTextureFromSurface(renderer_, s);
      t.width = s->w;
      t.height = s->h;
      SDL_FreeSurface(s);
    }
    if (!t.texture) {
      t.failed = true;
      Log::Error("Sprite cannot be read: " + art.file.generic_string() + ": " + SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
  }
  return t.failed ? nullptr : &t;
}

SDL_Texture* ArtTextures::Silhouette(const ArtFile& art, ArtTexture& t) {
  if (t.silhouette || t.failed) return t.silhouette;
  SDL_Surface* loaded = Load(art, t.bucket);
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
  t.silhouette = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t.silhouette) SDL_SetTextureScaleMode(t.silhouette, SDL_ScaleModeLinear);
  return t.silhouette;
}

void ArtTextures::EndFrame() {
  ++frame_;
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
      it = byKey_.erase(it);
    } else {
      ++it;
    }
  }
}

void ArtTextures::Clear() {
  for (auto& [key, t] : byKey_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
  }
  byKey_.clear();
}

// ---- fonts and text ----

Fonts::Fonts() {
  if (TTF_Init() != 0) {
    Log::Error(std::string("Fonts unavailable: ") + TTF_GetError());
    return;
  }
  usable_ = true;
  std::error_code ec;
  if (std::filesystem::is_regular_file(kQuicksandRegular, ec) && std::filesystem::is_regular_file(kQuicksandBold, ec)) {
    regular_ = kQuicksandRegular;
    bold_ = kQuicksandBold;
    return;
  }
  Log::Error(std::string("Font not found: ") + kQuicksandRegular + " (install fonts-quicksand); using DejaVu");
  regular_ = kDejaVuRegular;
  bold_ = kDejaVuBold;
  for (const char* f : {kDejaVuRegular, kDejaVuBold}) {
    if (!std::filesystem::is_regular_file(f, ec)) {
      Log::Error(std::string("Font not found: ") + f);
      usable_ = false;
    }
  }
}

Fonts::~Fonts() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* Fonts::Get(bool bold, int pixels) {
  if (!usable_) return nullptr;
  pixels = std::clamp(pixels, 1, 1000);
  auto [it, made] = fonts_.try_emplace({bold, pixels}, nullptr);
  if (made) it->second = TTF_OpenFont(bold ? bold_ : regular_, pixels);
  return it->second;
}

Vec2 Fonts::Measure(const std::string& text, int pixels, bool bold) {
  TTF_Font* font = Get(bold, pixels);
  if (!font) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

const TextTexture* TextTextures::Get(const std::string& text, int pixels, bool bold, int wrapPixels, TextAlign align) {
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrapPixels) + "a" + std::to_string(column);
  auto [it, made] = byKey_.try_emplace(std::move(key));
  TextTexture& t = it->second;
  t.lastUsed = frame_;
  if (!made) return t.texture ? &t : nullptr;
  TTF_Font* font = fonts_.Get(bold, pixels);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrapPixels)));
  if (!s) return nullptr;
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  t.width = s->w;
  t.height = s->h;
  SDL_FreeSurface(s);
  if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return t.texture ? &t : nullptr;
}

void TextTextures::EndFrame() {
  ++frame_;
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = byKey_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextTextures::Clear() {
  for (auto& [key, t] : byKey_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  byKey_.clear();
}

// ---- quads ----

void DrawQuad(SDL_Renderer* r, SDL_Texture* texture, const ScreenQuad& q, const QuadStyle& s) {
  const SDL_Color c = ToSdl(s.color);
  if (c.a == 0 || s.u1 <= 0) return;
  const Vec2 ex = q.tr - q.tl, ey = q.bl - q.tl;
  const float w = ex.Length(), h = ey.Length();
  if (w < 0.01f || h < 0.01f) return;
  const bool rectangle = q.parallelogram && std::fabs(Dot(ex, ey)) <= 1e-3f * w * h;
  if (!rectangle) {
    DrawPolygon(r, texture, q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c, s);
    return;
  }
  float angle = std::atan2(ex.y, ex.x) * kRad2Deg;
  const Vec2 center = q.tl + (ex + ey) * 0.5f;
  const SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  if (!texture) {
    if (std::fabs(angle) < 0.01f || std::fabs(std::fabs(angle) - 180) < 0.01f) {
      SDL_SetRenderDrawBlendMode(r, s.blend);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(r, &dst);
    } else {
      DrawPolygon(r, nullptr, q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c, s);
    }
    return;
  }
  // The art's x axis lies along ex after rotating by `angle`; its y axis then points either
  // along ey or against it (a vertical mirror).
  bool flipH = s.flipX, flipV = s.flipY;
  const Vec2 down{-std::sin(angle * kDeg2Rad), std::cos(angle * kDeg2Rad)};
  if (Dot(ey, down) < 0) flipV = !flipV;
  // Turning half a circle is mirroring both ways; prefer the form with the smaller angle,
  // which keeps upright mirrored art on the plain blit path.
  if (angle > 90.0f) {
    angle -= 180.0f;
    flipH = !flipH;
    flipV = !flipV;
  } else if (angle < -90.0f) {
    angle += 180.0f;
    flipH = !flipH;
    flipV = !flipV;
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, s.blend);
  SDL_Rect src{0, 0, 0, 0};
  const SDL_Rect* srcp = nullptr;
  if (s.u1 < 1) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    src = {0, 0, std::max(1, static_cast<int>(std::lround(tw * s.u1))), th};
    srcp = &src;
  }
  const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
  if (std::fabs(angle) < 0.01f) {
    // Upright art snaps its edges to whole pixels, so that neighbouring tiles share an edge
    // instead of both half-covering it (which shows as a seam).
    const float l = std::round(dst.x), t = std::round(dst.y);
    const SDL_FRect snapped{l, t, std::round(dst.x + dst.w) - l, std::round(dst.y + dst.h) - t};
    if (snapped.w <= 0 || snapped.h <= 0) return;
    if (flip == 0) {
      SDL_RenderCopyF(r, texture, srcp, &snapped);
    } else {
      SDL_RenderCopyExF(r, texture, srcp, &snapped, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  } else {
    SDL_RenderCopyExF(r, texture, srcp, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

bool NeedsSilhouette(const Material& m) { return m.shader == "Shine" || m.shader == "Outline"; }

void DrawUnderlay(SDL_Renderer* r, SDL_Texture* silhouette, const ScreenQuad& q, const QuadStyle& s,
                  const Material& m) {
  if (m.shader != "Outline" || !silhouette) return;
  const float width = m.GetFloat("_OutlineWidth", 0.04f) * (q.bl - q.tl).Length();
  if (width <= 0) return;
  const Vec3 color = m.GetVector("_OutlineColor", {1, 0.85f, 0.35f});
  const float lit = m.GetFloat("_Angle") * kDeg2Rad;
  constexpr int kSides = 8;
  for (int i = 0; i < kSides; ++i) {
    const float a = static_cast<float>(i) * 2.0f * kPi / kSides;
    // Angles count counter-clockwise with y up; the screen's y runs down.
    const Vec2 off{std::cos(a) * width, -std::sin(a) * width};
    const float light = 0.35f + 0.65f * std::max(0.0f, std::cos(a - lit));
    QuadStyle copy = s;
    copy.color = {color.x * light, color.y * light, color.z * light, s.color.a};
    DrawQuad(r, silhouette, {q.tl + off, q.tr + off, q.br + off, q.bl + off, q.parallelogram}, copy);
  }
}

void DrawOverlay(SDL_Renderer* r, SDL_Texture* silhouette, const ScreenQuad& q, const QuadStyle& s, const Material& m) {
  if (m.shader != "Shine" || !silhouette) return;
  // The band is the strip where k = u + v/2 lies within half a width of its centre; its
  // centre runs from just before the art's top-left corner to just past its bottom-right
  // one. It is brightest on its centre line and fades to nothing at its edges: two halves,
  // each with the brightness running linearly across it.
  const float width = std::max(0.01f, m.GetFloat("_ShineWidth", 0.25f));
  const float center = -width * 0.5f + m.GetFloat("_ShineLocation") * (1.5f + width);
  const Vec3 color = m.GetVector("_ShineColor", {1, 1, 1});
  const float peak = std::clamp(m.GetFloat("_ShineIntensity", 0.75f), 0.0f, 1.0f) * s.color.a;
  QuadStyle add = s;
  add.blend = SDL_BLENDMODE_ADD;
  for (float side : {-1.0f, 1.0f}) {
    const float lo = side < 0 ? center - width * 0.5f : center;
    const float hi = side < 0 ? center : center + width * 0.5f;
    std::vector<Vec2> half{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    half = CameraMath::ClipByHalfPlane(half, {1, 0.5f}, hi);
    half = CameraMath::ClipByHalfPlane(half, {-1, -0.5f}, -lo);
    if (half.size() < 3) continue;
    std::vector<SDL_Color> colors;
    for (Vec2 p : half) {
      const float k = p.x + 0.5f * p.y;
      const float light = peak * std::clamp(1.0f - std::fabs(k - center) / (width * 0.5f), 0.0f, 1.0f);
      colors.push_back(ToSdl({color.x, color.y, color.z, light}));
    }
    DrawPolygon(r, silhouette, q, half, colors, add);
  }
}

}  // namespace eng
