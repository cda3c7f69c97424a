/*
 * Draws each frame through an SDL renderer, either one handed in or a software one over a surface
 * of its own. RenderFrame clears the output, draws the world from back to front, runs the camera's
 * effects over it in a separate texture and puts the canvas on top; Draw steps the cameras before
 * that and writes the requested captures after it. The textures belong to the renderer, so the
 * caches are made once one is attached and dropped before it goes. Functions installed in the
 * shared CanvasBridge are put back by the destructor.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/WorldQuads.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Afterimage.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/DrawList.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Letterbox.h"
#include "engine/render/SdlDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Without a main camera the default position and field of view stay: the world is not drawn then,
// but Prefetch still measures by them.
struct View {
  Vec3 camera{0, 0, -10};
  float fov = 60;
  Vec2 screen{1600, 900};
};

// One of the three pointers is set; DrawWorld tests sprite, then quad, and otherwise takes the
// pose. They borrow from lists that DrawWorld fills, so an item is good only within that call.
struct DrawItem {
  int order = 0;
  float depth = 0;
  std::uint64_t seq = 0;
  SpriteRenderer* sprite = nullptr;        // a sprite, or
  const Afterimage::Pose* pose = nullptr;  // a copy of one, or
  const WorldQuad* quad = nullptr;         // a particle
  Color copyColor{};
};

// Sequence numbers leave room below each sprite for its afterimage copies.
constexpr std::uint64_t kSeqStride = 64;
// Gives 62. A sprite with sequence number 128 has its copies at 127 down to 66, still above the
// previous sprite at 64.
constexpr int kMaxCopies = static_cast<int>(kSeqStride) - 2;

// Finds the screen corners of a rectangle of `size` centred on the origin of `m`. False means that
// nothing is to be drawn, because a point is not visible or the result lies off the screen; `out`
// may have been written even so.
bool Project(const Affine& m, Vec2 size, const View& v, ScreenQuad& out) {
  const Vec3 c = m.Apply({0, 0, 0});
  const Vec3 right = m.ApplyVector({size.x, 0, 0});
  const Vec3 up = m.ApplyVector({0, size.y, 0});
  if (std::fabs(right.z) < 1e-6f && std::fabs(up.z) < 1e-6f) {
    // Parallel to the screen: the perspective is a uniform scale at that depth.
    const CameraMath::ScreenPoint p = CameraMath::WorldToScreen(v.camera, v.fov, v.screen, c);
    if (!p.visible) return false;
    // World y points up and screen y down, hence the sign. At 100 pixels per unit a 2 x 1 sprite
    // gives r = (200, 0) and u = (0, -100), so its top-left corner lies 100 pixels left of and 50
    // above the centre.
    const Vec2 r = Vec2{right.x, -right.y} * p.pixelsPerUnit;
    const Vec2 u = Vec2{up.x, -up.y} * p.pixelsPerUnit;  // screen direction of the art's top
    out = {p.pixel - r * 0.5f + u * 0.5f, p.pixel + r * 0.5f + u * 0.5f, p.pixel + r * 0.5f - u * 0.5f,
           p.pixel - r * 0.5f - u * 0.5f, true};
  } else {
    // A tilted quad has corners at different depths, so each is projected on its own, and one that
    // is not visible drops the whole quad. The result need not be a parallelogram, which is why
    // the last member is false here.
    const Vec3 corners[4] = {c - right * 0.5f + up * 0.5f, c + right * 0.5f + up * 0.5f, c + right * 0.5f - up * 0.5f,
                             c - right * 0.5f - up * 0.5f};
    Vec2 px[4];
    for (int i = 0; i < 4; ++i) {
      const CameraMath::ScreenPoint p = CameraMath::WorldToScreen(v.camera, v.fov, v.screen, corners[i]);
      if (!p.visible) return false;
      px[i] = p.pixel;
    }
    out = {px[0], px[1], px[2], px[3], false};
  }
  // Tests the bounding box, so a turned quad near a corner of the screen may pass without showing
  // a pixel. Touching the edge counts as on screen.
  const float minX = std::min({out.tl.x, out.tr.x, out.br.x, out.bl.x});
  const float maxX = std::max({out.tl.x, out.tr.x, out.br.x, out.bl.x});
  const float minY = std::min({out.tl.y, out.tr.y, out.br.y, out.bl.y});
  const float maxY = std::max({out.tl.y, out.tr.y, out.br.y, out.bl.y});
  return maxX >= 0 && maxY >= 0 && minX <= v.screen.x && minY <= v.screen.y;
}

// Screen pixels per art pixel for a quad showing `art`.
float DrawScale(const ScreenQuad& q, const ArtFile& art) {
  // The larger ratio wins, so that neither direction is short of pixels: art of 200 x 100 drawn at
  // 400 x 150 gives 2, not 1.5. The lower bound of 1 avoids a division by zero.
  return std::max((q.tr - q.tl).Length() / std::max(1.0f, art.pixelSize.x),
                  (q.bl - q.tl).Length() / std::max(1.0f, art.pixelSize.y));
}

// A rectangle of `size` around `center` turned by `degrees` counter-clockwise on screen.
ScreenQuad TurnedRect(Vec2 center, Vec2 size, float degrees) {
  // The minus sign makes the turn counter-clockwise with y down: at 90 degrees ex is (0, -1) times
  // the width, so the top edge runs upwards.
  const float a = degrees * kDeg2Rad;
  const Vec2 ex = Vec2{std::cos(a), -std::sin(a)} * size.x;
  const Vec2 ey = Vec2{std::sin(a), std::cos(a)} * size.y;
  const Vec2 tl = center - ex * 0.5f - ey * 0.5f;
  return {tl, tl + ex, tl + ex + ey, tl + ey, true};
}

}  // namespace

struct RenderSystem::Impl {
  // Owned only while `surface` is set; one given to AttachRenderer is never destroyed here.
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the offscreen surface, owned with its renderer
  std::unique_ptr<ArtTextures> art;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<TextTextures> texts;
  // Holds the world while the camera has effects. It is kept between frames, and the size beside
  // it tells Target when to make it anew.
  SDL_Texture* sceneTarget = nullptr;
  int sceneW = 0, sceneH = 0;
  // The shrunken image of a pixelate effect, shared by all effects of a frame.
  SDL_Texture* brickTarget = nullptr;
  int brickW = 0, brickH = 0;
  bool drawEveryFrame = true;
  // Set once bridge.measure has been replaced, so that it is replaced once and the destructor
  // knows to restore it.
  bool fontMetrics = false;
  std::function<Vec2(const std::string&, float)> previousMeasure;
  struct Capture {
    fs::path file;
    CaptureDone done;
  };
  std::vector<Capture> captures;
  Stats stats;
  // These lists are members to keep their memory from frame to frame; their contents are rebuilt
  // at each use.
  std::vector<DrawItem> items;
  std::vector<Afterimage*> trails;
  std::unordered_map<const SpriteRenderer*, DrawItem> itemOf;
  std::vector<WorldQuad> particles;
  std::vector<CanvasCommand> canvas;
  std::function<Vec2(const std::string&)> previousSpriteSize;

  // Made at first use and kept when the renderer changes, since text can be measured without one.
  Fonts& GetFonts() {
    if (!fonts) fonts = std::make_unique<Fonts>();
    return *fonts;
  }
  // Must run while the renderer still exists, as destroying a renderer frees its textures too. The
  // zeroed sizes match the null pointers.
  void ReleaseTargets() {
    if (sceneTarget) SDL_DestroyTexture(sceneTarget);
    if (brickTarget) SDL_DestroyTexture(brickTarget);
    sceneTarget = brickTarget = nullptr;
    sceneW = sceneH = brickW = brickH = 0;
  }
  void MakeCaches() {
    art = std::make_unique<ArtTextures>(renderer);
    texts = std::make_unique<TextTextures>(renderer, GetFonts());
  }
  // Returns the texture in `tex` when it already has the size, else replaces it. The result is
  // null when SDL cannot make one, and the next call then tries again.
  SDL_Texture* Target(SDL_Texture*& tex, int& tw, int& th, int w, int h) {
    if (tex && tw == w && th == h) return tex;
    if (tex) SDL_DestroyTexture(tex);
    tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    tw = w;
    th = h;
    if (tex) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    return tex;
  }

  void DrawSprite(const ArtFile& a, const ScreenQuad& q, const QuadStyle& st, const Material* m);
  void DrawArt(const ArtFile& a, ArtTexture& tex, const ScreenQuad& q, const QuadStyle& st);
  bool DrawPlain(const ArtFile& a, const ScreenQuad& q, const QuadStyle& st, const Material* mat);
  void DrawWorld(const View& v);
  void ApplyEffects(const std::vector<ImageEffect*>& effects, Vec2 screen);
  void DrawCanvas(Vec2 screen);
  void WriteCaptures();
  // Starts making the pictures of everything in the scene, shown or not, at about the size
  // it would be drawn now, so that a window opening or the camera reaching new ground
  // finds them made.
  void Prefetch(const View& v, Vec2 screen);
  // The scene Prefetch last ran for, so that it runs when the active scene changes and not in
  // every frame.
  int prefetchedScene = -1;
  bool Save(const fs::path& file) const;
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {
  // The art's own size needs no renderer: UI images keep their aspect in headless runs too.
  CanvasBridge& bridge = CanvasBridge::Get();
  // Kept for the destructor, which puts it back.
  impl_->previousSpriteSize = bridge.spriteSize;
  bridge.spriteSize = [](const std::string& sprite) {
    const ArtFile* art = FindArt(sprite);
    return art ? art->pixelSize : Vec2{};
  };
}

// The order matters: the text textures refer to the fonts, and the installed measure function
// holds a plain pointer to them, so both must be gone before the fonts are.
RenderSystem::~RenderSystem() {
  DetachTarget();
  CanvasBridge::Get().spriteSize = impl_->previousSpriteSize;
  if (impl_->fontMetrics) CanvasBridge::Get().measure = impl_->previousMeasure;
  impl_->fonts.reset();
}

// The renderer stays the caller's and must outlive its use here. Null only detaches the present
// one.
void RenderSystem::AttachRenderer(SDL_Renderer* renderer) {
  DetachTarget();
  impl_->renderer = renderer;
  if (renderer) impl_->MakeCaches();
}

// The former target is let go first, so a failure leaves the system with no target at all.
bool RenderSystem::AttachOffscreen(int width, int height) {
  DetachTarget();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    Log::Error(std::string("Offscreen renderer unavailable: ") + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return false;
  }
  impl_->surface = s;
  impl_->renderer = r;
  impl_->MakeCaches();
  return true;
}

// Textures go before the renderer, and an owned renderer before the surface it draws into. A
// renderer from outside is only forgotten.
void RenderSystem::DetachTarget() {
  Impl& m = *impl_;
  m.texts.reset();
  m.art.reset();
  if (m.renderer) m.ReleaseTargets();
  if (m.surface) {
    SDL_DestroyRenderer(m.renderer);
    SDL_FreeSurface(m.surface);
    m.surface = nullptr;
  }
  // Cleared before the callbacks run: a callback that requests another capture is then refused and
  // cannot grow the list being walked.
  m.renderer = nullptr;
  for (auto& c : m.captures)
    if (c.done) c.done(false);
  m.captures.clear();
}

bool RenderSystem::HasTarget() const { return impl_->renderer != nullptr; }
SDL_Renderer* RenderSystem::Target() const { return impl_->renderer; }

// Falls back to the platform's size, which RenderFrame keeps at the size last drawn, so this also
// answers without a renderer.
Vec2 RenderSystem::OutputSize() const {
  int w = 0, h = 0;
  if (impl_->renderer && SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0)
    return {static_cast<float>(w), static_cast<float>(h)};
  return Engine::Current().GetPlatform().screenSize;
}

// When off, Draw renders only if a capture is waiting.
void RenderSystem::SetDrawEveryFrame(bool on) { impl_->drawEveryFrame = on; }

void RenderSystem::UseFontMetrics() {
  Impl& m = *impl_;
  // A second call must stop here, or the function installed below would be saved as its own
  // fallback.
  if (m.fontMetrics || !m.GetFonts().Usable()) return;
  m.fontMetrics = true;
  CanvasBridge& bridge = CanvasBridge::Get();
  m.previousMeasure = bridge.measure;
  Fonts* fonts = m.fonts.get();
  auto fallback = m.previousMeasure;
  bridge.measure = [fonts, fallback](const std::string& text, float fontSize) {
    // Fonts are measured at whole pixel sizes: 20.4 is measured at 20 and the result multiplied by
    // 1.02. Sizes that round to 0 measure as nothing.
    const int px = static_cast<int>(std::lround(fontSize));
    if (px < 1) return Vec2{};
    const Vec2 size = fonts->Measure(text, px, false);
    // Metrics at the rounded size, brought back to the size asked for.
    if (size.y <= 0 && fallback) return fallback(text, fontSize);
    return size * (fontSize / static_cast<float>(px));
  };
}

// The file is written at the end of the next Draw, which renders for it even when drawing every
// frame is off. If this returns false, `done` is not called.
bool RenderSystem::RequestCapture(fs::path file, CaptureDone done) {
  if (!impl_->renderer) return false;
  impl_->captures.push_back({std::move(file), std::move(done)});
  return true;
}

const RenderSystem::Stats& RenderSystem::LastFrame() const { return impl_->stats; }
size_t RenderSystem::ArtTextureCount() const { return impl_->art ? impl_->art->Count() : 0; }

void RenderSystem::HoldArtWorkersForTests(bool on) {
  if (impl_->art) impl_->art->HoldWorkersForTests(on);
}
size_t RenderSystem::ExactTextureCount() const { return impl_->art ? impl_->art->ExactCount() : 0; }
size_t RenderSystem::TextTextureCount() const { return impl_->texts ? impl_->texts->Count() : 0; }

// Keeps the renderer and starts again with empty caches, so pictures and texts are made anew as
// they are needed.
void RenderSystem::DropTextures() {
  if (!impl_->renderer) return;
  impl_->ReleaseTargets();
  impl_->MakeCaches();
}

void RenderSystem::StepCameras(float dt) {
  const Vec2 screen = OutputSize();
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  // A copy: a camera's step may show or hide objects, and so change the list.
  const std::vector<FollowCamera*> cameras = FollowCamera::EnabledCameras();
  // Tested again because an earlier camera's step in this loop may have switched this one off.
  for (FollowCamera* f : cameras)
    if (f->Enabled() && f->gameObject().ActiveInHierarchy()) f->Step(dt, aspect);
}

// Cameras are stepped first so that the frame shows their new position, and also without a
// renderer, so that they move in headless runs. Captures come last because they read back the
// finished picture.
void RenderSystem::Draw() {
  StepCameras(Time::Delta());
  if (!impl_->renderer) return;
  if (impl_->drawEveryFrame || !impl_->captures.empty()) RenderFrame();
  impl_->WriteCaptures();
}

void RenderSystem::RenderFrame() {
  Impl& m = *impl_;
  if (!m.renderer) return;
  m.stats = {};
  const Vec2 screen = OutputSize();
  Engine::Current().GetPlatform().screenSize = screen;
  View view;
  view.screen = screen;
  Camera* cam = Camera::Main();
  Color clear{0, 0, 0, 1};
  std::vector<ImageEffect*> effects;
  if (cam) {
    view.camera = cam->Position();
    view.fov = cam->FieldOfView;
    clear = cam->Background;
    for (ImageEffect* e : cam->gameObject().GetComponents<ImageEffect>())
      if (e->Enabled()) effects.push_back(e);
  }
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  // The separate texture is used only when an effect is enabled. If it cannot be made, the world
  // goes straight to the output and the effects are skipped.
  const bool offscreenScene =
      !effects.empty() && w > 0 && h > 0 && m.Target(m.sceneTarget, m.sceneW, m.sceneH, w, h) != nullptr;
  // Nearest-pixel drawing is for live play; a frame that will be captured does without it.
  m.art->SetDrawNearest(m.drawEveryFrame && m.captures.empty());
  // Art that had no picture yet was being made on the workers meanwhile: once it is all
  // there, the frame is drawn again with it (a scene's first frame, a window opening).
  for (int pass = 0; pass < 2; ++pass) {
    // The second pass repeats everything, OnRenderImage of the effects included. The counts are
    // reset so that they describe one pass.
    if (pass == 1) {
      if (!m.art->TakeMissed()) break;
      m.art->FinishMissed();
      m.stats = {};
    }
    // Set in both passes, because the first one ends with the output as its target.
    SDL_SetRenderTarget(m.renderer, offscreenScene ? m.sceneTarget : nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    // Clamped because a byte would wrap: 1.2 would become 306 and be stored as 50.
    SDL_SetRenderDrawColor(m.renderer, static_cast<Uint8>(std::lround(Clamp01(clear.r) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(clear.g) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(clear.b) * 255)), 255);
    SDL_RenderClear(m.renderer);
    if (cam) m.DrawWorld(view);
    if (offscreenScene) {
      m.ApplyEffects(effects, screen);
      SDL_SetRenderTarget(m.renderer, nullptr);
      // The copy replaces what the output held, whatever alpha the scene texture carries.
      SDL_SetTextureBlendMode(m.sceneTarget, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(m.renderer, m.sceneTarget, nullptr, nullptr);
    }
    m.DrawCanvas(screen);
  }
  // The answer is dropped, as there is no third pass.
  m.art->TakeMissed();
  const int scene = Engine::Current().Scenes().ActiveId();
  // Done after the scene's first frame has been drawn, so that the frame does not wait for
  // pictures it does not show.
  if (scene != m.prefetchedScene) {
    m.prefetchedScene = scene;
    m.art->SceneChanged();
    m.Prefetch(view, screen);
  }
  m.art->EndFrame();
  m.texts->EndFrame();
}

// The underlay goes beneath the art and the overlay on top, both cut from the art's silhouette,
// which is fetched only for materials that need one. Art of a plain colour returns early and needs
// no texture.
void RenderSystem::Impl::DrawSprite(const ArtFile& a, const ScreenQuad& q, const QuadStyle& st, const Material* mat) {
  if (DrawPlain(a, q, st, mat)) return;
  ArtTexture* tex = art->Get(a, DrawScale(q, a));
  if (!tex) return;
  SDL_Texture* silhouette = mat && NeedsSilhouette(*mat) ? art->Silhouette(a, *tex) : nullptr;
  if (silhouette) DrawUnderlay(renderer, silhouette, q, st, *mat);
  DrawArt(a, *tex, q, st);
  if (silhouette) DrawOverlay(renderer, silhouette, q, st, *mat);
}

// Art that is one flat colour is drawn as an untextured quad, with the tint multiplied in: a red
// of 0.5 over a fill of 0.8 gives 0.4. False means that nothing was drawn and the caller must go
// the textured way.
bool RenderSystem::Impl::DrawPlain(const ArtFile& a, const ScreenQuad& q, const QuadStyle& st, const Material* mat) {
  if (!a.plainFill || (mat && NeedsSilhouette(*mat))) return false;
  QuadStyle fill = st;
  fill.color = {st.color.r * a.plainFill->r, st.color.g * a.plainFill->g, st.color.b * a.plainFill->b,
                st.color.a * a.plainFill->a};
  DrawQuad(renderer, nullptr, q, fill);
  return true;
}

void RenderSystem::Impl::DrawArt(const ArtFile& a, ArtTexture& tex, const ScreenQuad& q, const QuadStyle& st) {
  UprightPlacement at;
  const bool upright = PlaceUpright(q, st, at);
  if (st.u1 >= 1 && upright) {
    // A copy made at exactly the drawn pixel size needs no scaling. When there is none, the
    // picture is stretched below.
    if (SDL_Texture* exact = art->Exact(a, tex, at.rect.w, at.rect.h, at.flipX, at.flipY)) {
      QuadStyle copy = st;
      // Blending an opaque picture at full alpha gives the picture itself, so the cheaper plain
      // copy is used.
      if (tex.opaque && st.blend == SDL_BLENDMODE_BLEND && st.color.a >= 1) copy.blend = SDL_BLENDMODE_NONE;
      DrawExact(renderer, exact, at.rect, copy);
      return;
    }
  }
  if (art->DrawNearest()) {
    // A size that is still changing (a zoom passing) and close to the picture's own: the
    // nearest pixel looks the same in motion and costs the software renderer a fraction
    // of a filtered stretch. Once the size holds, the exact copy above takes over.
    const float fx = upright ? static_cast<float>(at.rect.w) / static_cast<float>(std::max(1, tex.width)) : 0;
    const float fy = upright ? static_cast<float>(at.rect.h) / static_cast<float>(std::max(1, tex.height)) : 0;
    const bool near = fx > 0.8f && fx < 1.25f && fy > 0.8f && fy < 1.25f;
    // The mode stays on the texture, so it is set again for each draw.
    SDL_SetTextureScaleMode(tex.texture, near ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  DrawQuad(renderer, tex.texture, q, st);
}

// Collects sprites, their afterimage copies and particles into one list, sorts it and draws it in
// that order, since nothing but the order decides what covers what.
void RenderSystem::Impl::DrawWorld(const View& v) {
  items.clear();
  itemOf.clear();
  // The sprites and trails keep their own lists, in the world's order: no scan of the world.
  trails.clear();
  Afterimage::EnabledTrails().ForEach([this](Afterimage* a) {
    if (a->TrailSize > 0 && !a->Trail().empty()) trails.push_back(a);
  });
  std::uint64_t seq = 0;
  SpriteRenderer::EnabledSprites().ForEach([&](SpriteRenderer* s) {
    seq += kSeqStride;
    DrawItem item;
    item.order = s->SortingOrder();
    item.depth = s->transform().Position().z;
    item.seq = seq;
    item.sprite = s;
    items.push_back(item);
    // Only the copies look sprites up, so without trails the map stays empty.
    if (!trails.empty()) itemOf[s] = item;
  });
  for (Afterimage* a : trails) {
    int k = 0;
    for (const Afterimage::Snapshot& shot : a->Trail()) {
      // Beyond this a copy's sequence number would reach that of the sprite before.
      if (k >= kMaxCopies) break;
      for (const Afterimage::Pose& pose : shot) {
        auto it = itemOf.find(pose.source.Get());
        if (it == itemOf.end()) continue;  // its sprite is switched off or gone
        // A copy takes the order and depth its sprite has now and only its shape from the pose, so
        // it sorts directly behind its sprite wherever it was recorded.
        DrawItem copy = it->second;
        copy.sprite = nullptr;
        copy.pose = &pose;
        copy.seq -= static_cast<std::uint64_t>(1 + k);  // older copies further behind
        copy.copyColor = a->CopyColor(pose, k);
        items.push_back(copy);
      }
      ++k;
    }
  }
  // Particles keep their given order within a sorting order and depth, over the sprites.
  particles.clear();
  WorldQuads::Collect(particles);
  for (const WorldQuad& p : particles) {
    // The count goes on from the sprites, so at equal order and depth a particle sorts after each
    // of them.
    seq += kSeqStride;
    DrawItem item;
    item.order = p.sortingOrder;
    item.depth = p.position.z;
    item.seq = seq;
    // Points into `particles`, which must not change until the drawing loop is done.
    item.quad = &p;
    items.push_back(item);
  }
  // Lower sorting orders come first, then larger z, so z = 5 is drawn before z = 0 and is covered
  // by it. Poses of one snapshot that share a sprite also share a number, and the stable sort
  // keeps them in their given order.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.order != y.order) return x.order < y.order;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.seq < y.seq;
  });
  for (const DrawItem& item : items) {
    ScreenQuad q;
    if (item.sprite) {
      SpriteRenderer& s = *item.sprite;
      const ArtFile* a = FindArt(s.Sprite());
      if (!a) continue;
      const Vec2 configured = s.ConfiguredSize();
      // A configured size counts only when both sides are positive; otherwise the art's own world
      // size is used.
      const Vec2 size = configured.x > 0 && configured.y > 0 ? configured : a->WorldSize();
      if (!Project(s.transform().LocalToWorld(), size, v, q)) continue;
      DrawSprite(*a, q, {s.GetColor(), s.FlipX(), s.FlipY()}, &s.GetMaterial());
      ++stats.sprites;
    } else if (item.quad) {
      const WorldQuad& p = *item.quad;
      // The scale is 1 because the particle's size is passed to Project separately.
      const Affine m = Affine::TRS(p.position, {0, 0, p.rotation}, {1, 1, 1});
      if (!Project(m, p.size, v, q)) continue;
      if (p.sprite.empty()) {
        DrawQuad(renderer, nullptr, q, {p.color});
      } else if (const ArtFile* a = FindArt(p.sprite)) {
        DrawSprite(*a, q, {p.color}, nullptr);
      }
      ++stats.particles;
    } else {
      const ArtFile* a = FindArt(item.pose->sprite);
      if (!a || !Project(item.pose->world, item.pose->size, v, q)) continue;
      // Drawn without a material, so copies get no underlay or overlay.
      DrawSprite(*a, q, {item.copyColor, item.pose->flipX, item.pose->flipY}, nullptr);
      ++stats.copies;
    }
  }
}

void RenderSystem::Impl::Prefetch(const View& v, Vec2 screen) {
  // Each picture at the size it will be drawn at where the sprite stands now; one that is off
  // the screen is measured as if it stood in the middle of the view.
  auto prefetch = [&](SpriteRenderer& s, const ArtFile& a) {
    // Plain colours are drawn without a picture, so there is none to make.
    if (a.plainFill) return;
    const Vec2 configured = s.ConfiguredSize();
    const Vec2 size = configured.x > 0 && configured.y > 0 ? configured : a.WorldSize();
    ScreenQuad q;
    if (!Project(s.transform().LocalToWorld(), size, v, q)) {
      const Vec3 at = s.transform().Position();
      // Keeps the sprite's depth, which sets its scale, and moves only x and y to the camera. If
      // even that point is not visible, no size can be told.
      const CameraMath::ScreenPoint p = CameraMath::WorldToScreen(v.camera, v.fov, v.screen, {v.camera.x, v.camera.y, at.z});
      if (!p.visible) return;
      const Vec3 scale = s.transform().LossyScale();
      // A sprite 2 units wide at scale 1.5 and 100 pixels per unit covers 300 pixels; art 200
      // pixels wide then gives 1.5. Absolute values, since a mirrored object has a negative scale.
      const float px = std::max(std::fabs(size.x * scale.x) * p.pixelsPerUnit / std::max(1.0f, a.pixelSize.x),
                                std::fabs(size.y * scale.y) * p.pixelsPerUnit / std::max(1.0f, a.pixelSize.y));
      art->Prefetch(a, px);
      return;
    }
    art->Prefetch(a, DrawScale(q, a));
  };
  for (SpriteRenderer* s : FindObjectsOfType<SpriteRenderer>(true))
    if (const ArtFile* a = FindArt(s->Sprite())) prefetch(*s, *a);
  // The frames of every animation, where the first showing of a frame would otherwise make
  // its picture in the middle of play.
  WorldQuads::VisitLaterArt([&](GameObject& object, const std::string& sprite) {
    // A frame is measured with the size and place of the renderer on the same object; without one
    // it is passed over.
    auto* s = object.GetComponent<SpriteRenderer>();
    if (!s) return;
    if (const ArtFile* a = FindArt(sprite)) prefetch(*s, *a);
  });
  // Fits the reference canvas and not the grown one DrawCanvas uses. The scale is the same, 1 in
  // both for a window of 1950 x 900; only the offset differs, and sizes do not need it.
  const Letterbox box = ComputeLetterbox(screen);
  for (Image* image : FindObjectsOfType<Image>(true)) {
    const ArtFile* a = FindArt(image->Sprite());
    if (!a || a->plainFill) continue;
    const RectTransform* rect = image->gameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    const Vec2 size = box.CanvasSizeToWindow(rect->Size());
    art->Prefetch(*a, std::max(size.x / std::max(1.0f, a->pixelSize.x), size.y / std::max(1.0f, a->pixelSize.y)));
  }
}

// Each effect reads the scene texture and leaves its result there, so the next one works on it.
// The scene texture may still be the target on return; RenderFrame switches back to the output.
void RenderSystem::Impl::ApplyEffects(const std::vector<ImageEffect*>& effects, Vec2 screen) {
  for (ImageEffect* e : effects) {
    e->OnRenderImage(screen);
    // Asked for after OnRenderImage, which may still set properties or choose the material.
    const Material* mat = e->ImageMaterial();
    if (!mat || mat->shader != "Pixelate") continue;
    // The default that keeps bricks square: a screen of 1920 x 1080 gives {1, 0.5625}, and a
    // density of 64 then makes 64 x 36 bricks of 30 pixels each way.
    const Vec3 square = screen.x < screen.y ? Vec3{screen.x / screen.y, 1, 0} : Vec3{1, screen.y / screen.x, 0};
    const Vec3 mul = mat->GetVector("_AspectRatioMultiplier", square);
    const float density = static_cast<float>(std::max(1, mat->GetInt("_PixelDensity", 64)));
    // At least one brick, and no more bricks than the scene has pixels.
    const int bw = std::clamp(static_cast<int>(std::lround(density * mul.x)), 1, sceneW);
    const int bh = std::clamp(static_cast<int>(std::lround(density * mul.y)), 1, sceneH);
    if (!Target(brickTarget, brickW, brickH, bw, bh)) continue;
    // Down to one texel per brick, point sampled, then back up with hard edges.
    SDL_SetTextureBlendMode(sceneTarget, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(brickTarget, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, brickTarget);
    SDL_RenderCopy(renderer, sceneTarget, nullptr, nullptr);
    // SDL cannot draw a texture into itself, hence the way through a second texture and the change
    // of target before each copy.
    SDL_SetRenderTarget(renderer, sceneTarget);
    SDL_RenderCopy(renderer, brickTarget, nullptr, nullptr);
    ++stats.effects;
  }
}

// Draws the collected commands in their given order, later ones over earlier ones. Without a
// collect function there is no canvas.
void RenderSystem::Impl::DrawCanvas(Vec2 screen) {
  CanvasBridge& bridge = CanvasBridge::Get();
  if (!bridge.collect) return;
  canvas.clear();
  bridge.collect(canvas);
  // The canvas has the window's shape, so it fills it without bars: 1950 x 900 gives scale 1 and
  // no offset.
  const Letterbox box = ComputeLetterbox(screen, CanvasSizeFor(screen));
  for (const CanvasCommand& cmd : canvas) {
    if (cmd.kind == CanvasCommand::Kind::Quad) {
      const CanvasQuad& cq = cmd.quad;
      const float fill = Clamp01(cq.fillAmount);
      if (fill <= 0) continue;
      const Vec2 size = box.CanvasSizeToWindow(cq.size);
      ScreenQuad q = TurnedRect(box.CanvasToWindow(cq.center), size, cq.rotation);
      // Moves the right edge towards the left one, along the quad's own direction, so it holds for
      // turned quads too: a fill of 0.25 leaves 50 of 200 pixels.
      q.tr = q.tl + (q.tr - q.tl) * fill;
      q.br = q.bl + (q.br - q.bl) * fill;
      QuadStyle st{cq.color, cq.flipX, cq.flipY, fill};
      if (cq.sprite.empty()) {
        DrawQuad(renderer, nullptr, q, st);
      } else if (const ArtFile* a = FindArt(cq.sprite)) {
        if (DrawPlain(*a, q, st, cq.material)) {
          ++stats.canvasQuads;
          continue;
        }
        // The fill cuts the quad, not the art's scale: measure the whole quad.
        const ScreenQuad whole = TurnedRect(box.CanvasToWindow(cq.center), size, cq.rotation);
        ArtTexture* tex = art->Get(*a, DrawScale(whole, *a));
        if (!tex) continue;
        // The same steps as in DrawSprite, which cannot be called here because it would measure
        // the cut quad.
        SDL_Texture* silhouette = cq.material && NeedsSilhouette(*cq.material) ? art->Silhouette(*a, *tex) : nullptr;
        if (silhouette) DrawUnderlay(renderer, silhouette, q, st, *cq.material);
        DrawArt(*a, *tex, q, st);
        if (silhouette) DrawOverlay(renderer, silhouette, q, st, *cq.material);
      } else {
        continue;
      }
      ++stats.canvasQuads;
    } else {
      const CanvasText& ct = cmd.text;
      if (ct.text.empty() || ct.color.a <= 0) continue;
      // Text is made at its size in window pixels and drawn without scaling, which keeps it sharp.
      const int px = static_cast<int>(std::lround(ct.fontSize * box.scale));
      if (px < 1) continue;
      const Vec2 rectMin = box.CanvasToWindow(ct.rectMin);
      const Vec2 rectSize = box.CanvasSizeToWindow(ct.rectSize);
      const TextTexture* t = texts->Get(ct.text, px, ct.bold, static_cast<int>(std::lround(rectSize.x)), ct.align);
      if (!t) continue;
      // Alignments are numbered row by row, three to a row: 5 is column 2, row 1, the right-hand
      // side at middle height.
      const int column = static_cast<int>(ct.align) % 3, row = static_cast<int>(ct.align) / 3;
      const Vec2 tsize{static_cast<float>(t->width), static_cast<float>(t->height)};
      // Column 0, 1 or 2 takes none, half or all of the spare width: a text of 100 in a rectangle
      // of 300 starts at 0, 100 or 200. Rows do the same with the height.
      const Vec2 at{rectMin.x + (rectSize.x - tsize.x) * 0.5f * static_cast<float>(column),
                    rectMin.y + (rectSize.y - tsize.y) * 0.5f * static_cast<float>(row)};
      ScreenQuad q{at, at + Vec2{tsize.x, 0}, at + tsize, at + Vec2{0, tsize.y}, true};
      if (ct.rotation != 0) {
        // Texts turn about the centre of their rectangle.
        const Vec2 pivot = rectMin + rectSize * 0.5f;
        const float a = -ct.rotation * kDeg2Rad;  // counter-clockwise on a y-down screen
        auto turn = [&](Vec2 p) {
          const Vec2 d = p - pivot;
          return pivot + Vec2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        };
        q = {turn(q.tl), turn(q.tr), turn(q.br), turn(q.bl), true};
      }
      DrawQuad(renderer, t->texture, q, {ct.color});
      ++stats.texts;
    }
  }
}

void RenderSystem::Impl::WriteCaptures() {
  // The list is taken out first, so a callback may request another capture; it joins the new list
  // and waits for the next Draw.
  auto pending = std::move(captures);
  captures.clear();
  for (auto& c : pending) {
    const bool ok = Save(c.file);
    if (ok) Log::Info("Screenshot saved: " + c.file.generic_string());
    if (c.done) c.done(ok);
  }
}

namespace {
// The PNG is made in memory and written with every byte checked: through stdio a full disk
// or a device that refuses writes (/dev/full) shows only at a close whose result SDL drops.
size_t AppendPng(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  // data1 holds the string that EncodePng put there. The full count is returned because the whole
  // block has been appended.
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}
// Frees only the stream; the string belongs to EncodePng's caller.
int CloseMemory(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
bool EncodePng(SDL_Surface* s, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->hidden.unknown.data1 = &out;
  rw->write = AppendPng;
  rw->close = CloseMemory;
  // The stream can only be written: it reports no size, refuses to seek and reads nothing.
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // The final 1 makes SDL_image close the stream, through CloseMemory, so it must not be freed
  // here as well.
  return IMG_SavePNG_RW(s, rw, 1) == 0 && !out.empty();
}
// Failures are put into SDL's error text, because Save reports that text whichever step failed.
bool WriteWhole(const fs::path& file, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return SDL_SetError("%s", std::strerror(errno)), false;
  size_t done = 0;
  // One write may take only part of the bytes, so the loop goes on from `done`. An interrupted
  // call is repeated, and a result of 0 counts as an I/O error, so the loop cannot spin without
  // progress.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SDL_SetError("%s", std::strerror(n < 0 ? errno : EIO));
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some write errors are reported only by close, so its result counts as well.
  if (::close(fd) != 0) return SDL_SetError("%s", std::strerror(errno)), false;
  return true;
}
}  // namespace

// Reads the pixels of the current render target, so it must run after the frame is drawn and
// before the renderer is detached.
bool RenderSystem::Impl::Save(const fs::path& file) const {
  if (!renderer) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    // Window back buffers may leave alpha undefined; a screenshot is opaque.
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    std::error_code ec;
    // The error code is not looked at: if the directory is missing, opening the file fails and is
    // reported.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string png;
    // The file is opened only once the PNG is complete, so a failed encoding leaves an existing
    // file as it was.
    ok = EncodePng(s, png) && WriteWhole(file, png);
  }
  if (!ok) Log::Error("Screenshot failed: " + file.generic_string() + ": " + SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

// Empty without a renderer, outside the output, or when SDL cannot read the pixel.
std::optional<RenderSystem::Pixel> RenderSystem::ReadPixel(int x, int y) const {
  if (!impl_->renderer) return std::nullopt;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  if (x < 0 || y < 0 || x >= w || y >= h) return std::nullopt;
  Uint32 argb = 0;
  const SDL_Rect at{x, y, 1, 1};
  // The final 4 is the length of a row in bytes, one pixel of 32 bits.
  if (SDL_RenderReadPixels(impl_->renderer, &at, SDL_PIXELFORMAT_ARGB8888, &argb, 4) != 0) return std::nullopt;
  // Each cast keeps the lowest byte: 0xFF204060 gives 0x20, 0x40, 0x60 and then the alpha 0xFF.
  return Pixel{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
               static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

bool RenderSystem::SavePng(const fs::path& file) const { return impl_->Save(file); }

}  // namespace eng
