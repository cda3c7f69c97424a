#include "engine/render/SdlDraw.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

constexpr int kMaxTextureSide = 4096;
constexpr long kExactMaxPixels = 4'000'000;
// Every text of the game is set in one rounded face (Debian's fonts-quicksand, installed by
// scripts/setup.sh); DejaVu only stands in on a machine without it, so text still shows.
constexpr const char* kQuicksandRegular = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Clamps before scaling, so colours brighter than 1 saturate instead of wrapping round: 0.5 gives
// 128 and 1.7 gives 255.
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Texture coordinates of the quad point (u, v), with the style's fill and mirroring.
SDL_FPoint TexCoord(float u, float v, const QuadStyle& s) {
  // Mirroring happens inside the shown part: with u1 = 0.5 and flipX, the quad's left edge reads
  // 0.5 and its right edge 0, so the left half of the art is still what appears.
  const float tu = s.flipX ? s.u1 * (1 - u) : s.u1 * u;
  const float tv = s.flipY ? 1 - v : v;
  return {tu, tv};
}

// A convex polygon given in the quad's (u, v) coordinates, one colour per corner.
void DrawPolygon(SDL_Renderer* r, SDL_Texture* texture, const ScreenQuad& q, const std::vector<Vec2>& uv,
                 const std::vector<SDL_Color>& colors, const QuadStyle& s) {
  // Clipping can leave fewer than three corners, which enclose no area. Otherwise colors must hold
  // at least one entry per corner.
  if (uv.size() < 3) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(uv.size());
  for (size_t i = 0; i < uv.size(); ++i) {
    const Vec2 at = q.At(uv[i].x, uv[i].y);
    verts.push_back({{at.x, at.y}, colors[i], TexCoord(uv[i].x, uv[i].y, s)});
  }
  std::vector<int> idx;
  // A fan of triangles around corner 0, which is why the polygon must be convex: four corners give
  // 0, 1, 2 and 0, 2, 3.
  for (size_t i = 1; i + 1 < uv.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  if (texture) {
    // The tint travels in the vertices here, so the modulation an earlier DrawQuad left on this
    // cached texture is set back to neutral.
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

bool FullyOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (SDL_HasColorKey(s)) return false;
  if (!f->Amask) return f->BytesPerPixel >= 3 && !f->palette;
  if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const Uint32 mask = f->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

}  // namespace

// ---- art textures ----

int ArtTextures::BucketOf(float scale) {
  if (!(scale > 0)) return -40;
  return std::clamp(static_cast<int>(std::ceil(4.0f * std::log2(scale) - 1e-4f)), -40, 40);
}

#ifdef __EMSCRIPTEN__
// The browser build has no threads: art is rasterised on the game's thread, the art a frame
// is waiting for at once, the art made ahead when something waits for it (or when a frame
// asks for it, which makes it urgent).
class RasterPool {
 public:
  using Task = std::function<void()>;
  explicit RasterPool(int) {}
  void Submit(Task task, bool urgent) {
    if (urgent)
      task();
    else
      tasks_.push_back(std::move(task));
  }
  void Hold(bool) {}
  void Drain() {
    while (!tasks_.empty()) RunOne();
  }
  void WaitUntil(const std::function<bool()>& ready) {
    while (!ready() && !tasks_.empty()) RunOne();
  }

 private:
  void RunOne() {
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
  }
  std::deque<Task> tasks_;
};
#else
// Threads that rasterise art files into surfaces; the renderer's thread makes the textures.
class RasterPool {
 public:
  using Task = std::function<void()>;
  explicit RasterPool(int threads) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~RasterPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  RasterPool(const RasterPool&) = delete;
  RasterPool& operator=(const RasterPool&) = delete;
  // Urgent tasks (art a frame is waiting for) go before the ones queued ahead of time.
  void Submit(Task task, bool urgent) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (urgent)
        tasks_.push_front(std::move(task));
      else
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }
  // Holds the workers before their next task (tests that look at a picture still being made).
  void Hold(bool on) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = on;
    }
    wake_.notify_all();
  }
  // Waits until every task submitted so far has run.
  void Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
  }
  // Waits until `ready` holds, checking it each time a task ends.
  void WaitUntil(const std::function<bool()>& ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, ready);
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || (!held_ && !tasks_.empty()); });
      // Stopping: what has not started is not wanted any more.
      if (stop_) return;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      ++running_;
      lock.unlock();
      task();
      lock.lock();
      --running_;
      idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Task> tasks_;
  int running_ = 0;
  bool stop_ = false;
  bool held_ = false;
  std::vector<std::thread> workers_;
};

#endif

struct ArtTextures::Job {
  std::filesystem::path file;
  ArtFile::Kind kind = ArtFile::Kind::Png;
  Vec2 pixelSize;
  int bucket = 0;
  std::atomic<bool> claimed{false};  // a worker has started it (it may be queued twice)
  bool urgent = false;               // queued again ahead of the rest (renderer's thread only)
  std::atomic<bool> done{false};
  bool opaque = false;
  SDL_Surface* surface = nullptr;  // the result, owned by the job until taken
  Job() = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() {
    if (surface) SDL_FreeSurface(surface);
  }
};

namespace {
constexpr int kRasterThreads = 4;
}

ArtTextures::ArtTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

ArtTextures::~ArtTextures() {
  pool_.reset();  // waits for what is running; the jobs free what they made
  jobs_.clear();
  Clear();
}

SDL_Surface* ArtTextures::LoadFile(const std::filesystem::path& path, ArtFile::Kind kind, Vec2 pixelSize, int bucket) {
  const std::string file = path.string();
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  if (kind == ArtFile::Kind::Png) return IMG_Load_RW(rw, 1);
  const int w = std::max(1, static_cast<int>(std::ceil(pixelSize.x * BucketScale(bucket))));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, 0);
  SDL_RWclose(rw);
  return s;
}

SDL_Surface* ArtTextures::Load(const ArtFile& art, int bucket) const {
  return LoadFile(art.file, art.kind, art.pixelSize, bucket);
}

int ArtTextures::BucketFor(const ArtFile& art, float scale) const {
  int bucket = 0;
  if (art.kind == ArtFile::Kind::Svg) {
    bucket = BucketOf(scale);
    const float side = std::max(art.pixelSize.x, art.pixelSize.y);
    while (bucket > -40 && side * BucketScale(bucket) > kMaxTextureSide) --bucket;
    while (bucket < 40 && side * BucketScale(bucket) < 1) ++bucket;
  }
  return bucket;
}

void ArtTextures::Adopt(std::uint64_t key, ArtTexture& t, SDL_Surface* s, bool opaque,
                        const std::filesystem::path& file) {
  t.bucket = static_cast<int>(key & 0xff) - 64;
  if (s) {
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    t.width = s->w;
    t.height = s->h;
    t.opaque = opaque;
  }
  if (!t.texture) {
    t.failed = true;
    Log::Error("Sprite cannot be read: " + file.generic_string() + ": " + SDL_GetError());
  } else {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
}

bool ArtTextures::TakeIn(std::uint64_t key) {
  auto it = jobs_.find(key);
  if (it == jobs_.end() || !it->second->done.load(std::memory_order_acquire)) return false;
  Job& job = *it->second;
  ArtTexture& t = byKey_[key];
  t.lastUsed = frame_;
  Adopt(key, t, job.surface, job.opaque, job.file);
  if (job.surface) SDL_FreeSurface(job.surface);
  job.surface = nullptr;
  jobs_.erase(it);
  return true;
}

void ArtTextures::CollectDone(bool wait, long pixels) {
  if (wait && pool_) pool_->Drain();
  std::vector<std::uint64_t> done;
  for (const auto& [key, job] : jobs_) {
    if (pixels <= 0) break;
    if (!job->done.load(std::memory_order_acquire)) continue;
    done.push_back(key);
    if (job->surface) pixels -= static_cast<long>(job->surface->w) * job->surface->h;
  }
  for (std::uint64_t key : done) TakeIn(key);
}

void ArtTextures::FinishAll() { CollectDone(true, std::numeric_limits<long>::max()); }

void ArtTextures::FinishMissed() {
  if (pool_ && !missedKeys_.empty()) {
    pool_->WaitUntil([this] {
      for (std::uint64_t key : missedKeys_) {
        auto it = jobs_.find(key);
        if (it != jobs_.end() && !it->second->done.load(std::memory_order_acquire)) return false;
      }
      return true;
    });
  }
  for (std::uint64_t key : missedKeys_) TakeIn(key);
  missedKeys_.clear();
}

void ArtTextures::Prefetch(const ArtFile& art, float scale) {
  const int bucket = BucketFor(art, scale);
  const std::uint64_t key = (art.id << 8) | static_cast<std::uint64_t>(bucket + 64);
  if (auto it = byKey_.find(key); it != byKey_.end()) {
    it->second.lastUsed = frame_;  // wanted by the scene: kept through a scene change
  } else if (!jobs_.count(key)) {
    Submit(key, art, bucket, false);
  }
}

void ArtTextures::HoldWorkersForTests(bool on) {
  holdWorkers_ = on;
  if (pool_) pool_->Hold(on);
}

void ArtTextures::Submit(std::uint64_t key, const ArtFile& art, int bucket, bool urgent) {
  if (!pool_) {
    pool_ = std::make_unique<RasterPool>(kRasterThreads);
    pool_->Hold(holdWorkers_);
  }
  auto made = std::make_shared<Job>();
  made->file = art.file;
  made->kind = art.kind;
  made->pixelSize = art.pixelSize;
  made->bucket = bucket;
  jobs_.emplace(key, made);
  Queue(made, urgent);
}

void ArtTextures::Queue(const std::shared_ptr<Job>& job, bool urgent) {
  pool_->Submit(
      [job] {
        if (job->claimed.exchange(true)) return;
        job->surface = LoadFile(job->file, job->kind, job->pixelSize, job->bucket);
        job->opaque = job->surface && FullyOpaque(job->surface);
        job->done.store(true, std::memory_order_release);
      },
      urgent);
}

ArtTexture* ArtTextures::Get(const ArtFile& art, float scale) {
  const int bucket = BucketFor(art, scale);
  const std::uint64_t key = (art.id << 8) | static_cast<std::uint64_t>(bucket + 64);
  auto found = byKey_.find(key);
  if (found == byKey_.end()) {
    auto job = jobs_.find(key);
    if (job != jobs_.end() && job->second->done.load(std::memory_order_acquire)) {
      TakeIn(key);
      found = byKey_.find(key);
    } else if (job == jobs_.end()) {
      Submit(key, art, bucket, true);
    } else if (!job->second->claimed.load() && !job->second->urgent) {
      // Made ahead but not started: wanted now, before the rest of what is made ahead.
      job->second->urgent = true;
      Queue(job->second, true);
    }
  }
  if (found != byKey_.end()) {
    found->second.lastUsed = frame_;
    return found->second.failed ? nullptr : &found->second;
  }
  if (drawNearest_) {
    // The nearest size already made, the larger first at the same distance.
    for (int d = 1; d <= 80; ++d)
      for (int b : {bucket + d, bucket - d}) {
        if (b < -40 || b > 40) continue;
        auto it = byKey_.find((art.id << 8) | static_cast<std::uint64_t>(b + 64));
        if (it != byKey_.end() && !it->second.failed) {
          it->second.lastUsed = frame_;
          return &it->second;
        }
      }
  }
  missed_ = true;
  missedKeys_.push_back(key);
  return nullptr;
}

// Decodes the art a second time at the entry's own bucket, so that the silhouette matches the art
// texture in size. The entry owns the result, and it is released together with the art texture.
SDL_Texture* ArtTextures::Silhouette(const ArtFile& art, ArtTexture& t) {
  if (t.silhouette || t.failed) return t.silhouette;
  SDL_Surface* loaded = Load(art, t.bucket);
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return nullptr;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, which counts bytes and may exceed four times the width.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    // In ARGB8888 the top byte is alpha, so this turns the colour white and leaves the shape's
    // soft edges as they were.
    for (int x = 0; x < s->w; ++x) row[x] |= 0x00FFFFFFu;
  }
  SDL_UnlockSurface(s);
  t.silhouette = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t.silhouette) SDL_SetTextureScaleMode(t.silhouette, SDL_ScaleModeLinear);
  return t.silhouette;
}

SDL_Texture* ArtTextures::Exact(const ArtFile& art, ArtTexture& source, int w, int h, bool flipX, bool flipY) {
  // Art far larger than the screen (a strip of hills) is clipped to the screen when it is
  // stretched; a whole copy of it would cost more than it saves.
  if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide || static_cast<long>(w) * h > kExactMaxPixels ||
      !source.texture)
    return nullptr;
  // The bucket's own size needs no copy.
  if (!flipX && !flipY && w == source.width && h == source.height) return source.texture;
  const std::uint64_t key = (art.id << 32) | (static_cast<std::uint64_t>(flipX) << 31) |
                            (static_cast<std::uint64_t>(flipY) << 30) | (static_cast<std::uint64_t>(w) << 15) |
                            static_cast<std::uint64_t>(h);
  auto [it, asked] = exact_.try_emplace(key);
  ExactTexture& e = it->second;
  // Asked for in every frame since firstAsked; a gap starts the count again.
  if (asked || frame_ > e.lastUsed + 1) e.firstAsked = frame_;
  e.lastUsed = frame_;
  if (e.texture || frame_ < e.firstAsked + kExactSettleFrames) return e.texture;
  const long pixels = static_cast<long>(w) * h;
  // One copy larger than a frame's allowance may still be made, as the frame's only one.
  if (pixels > exactPixelsLeft_ && exactPixelsLeft_ < kExactPixelsPerFrame) return nullptr;
  // Within the memory allowed, making room from the copies used longest ago (none that
  // this frame drew).
  while (exactPixels_ + pixels > kExactMaxHeldPixels) {
    auto oldest = exact_.end();
    for (auto i = exact_.begin(); i != exact_.end(); ++i)
      if (i->second.texture && i->second.lastUsed < frame_ &&
          (oldest == exact_.end() || i->second.lastUsed < oldest->second.lastUsed))
        oldest = i;
    if (oldest == exact_.end()) return nullptr;
    DropExact(oldest->second);
  }
  exactPixelsLeft_ -= pixels;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // A straight copy of colour and alpha, filtered once here instead of every frame.
  SDL_SetTextureColorMod(source.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(source.texture, 255);
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(source.texture, SDL_ScaleModeLinear);
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0) {
    SDL_RenderCopy(renderer_, source.texture, nullptr, nullptr);
  } else {
    SDL_RenderCopyEx(renderer_, source.texture, nullptr, nullptr, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  e.texture = t;
  e.pixels = pixels;
  exactPixels_ += pixels;
  return t;
}

void ArtTextures::EndFrame() {
  // Pictures made ahead become textures a few at a time, so that a scene's start costs no
  // frame of its own.
  CollectDone(false, kTakeInPixelsPerFrame);
  ++frame_;
  exactPixelsLeft_ = kExactPixelsPerFrame;
  for (auto it = exact_.begin(); it != exact_.end();) {
    if (frame_ - it->second.lastUsed > kExactKeepFrames || it->second.lastUsed < sceneStart_) {
      DropExact(it->second);
      it = exact_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = byKey_.begin(); it != byKey_.end();) {
    const long pixels = static_cast<long>(it->second.width) * it->second.height;
    const std::uint64_t keep = pixels <= kSmallPixels ? kKeepSmallFrames : pixels > kLargePixels ? kKeepLargeFrames : kKeepFrames;
    const bool oldScene = it->second.lastUsed < sceneStart_ && frame_ - sceneStart_ > kSceneKeepFrames;
    if (frame_ - it->second.lastUsed > keep || oldScene) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
      it = byKey_.erase(it);
    } else {
      ++it;
    }
  }
}

void ArtTextures::DropExact(ExactTexture& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  exactPixels_ -= e.pixels;
  e.pixels = 0;
}

void ArtTextures::Clear() {
  for (auto& [key, e] : exact_) DropExact(e);
  exact_.clear();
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

// Fonts have to be closed before TTF_Quit shuts the library down.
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

// Splits only at newlines and does no wrapping. An empty text or an empty line still counts as a
// line, so "a\n\nb" is three lines high; without a usable font the size is zero.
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
  // The first line takes the full font height and each further line adds the line skip, the
  // distance between baselines.
  const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

// Returns nullptr when the text cannot be rendered; the empty entry stays in the cache, so the
// attempt is not repeated while the text keeps being asked for.
const TextTexture* TextTextures::Get(const std::string& text, int pixels, bool bold, int wrapPixels, TextAlign align) {
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  std::string key = text;
  key += '\x1f';
  // Bold 24 pixel text, unwrapped and centred, ends in "24b0a1". The suffix never contains the
  // separator, so two different requests cannot share a key.
  key += std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrapPixels) + "a" + std::to_string(column);
  auto [it, made] = byKey_.try_emplace(std::move(key));
  TextTexture& t = it->second;
  t.lastUsed = frame_;
  if (!made) return t.texture ? &t : nullptr;
  TTF_Font* font = fonts_.Get(bold, pixels);
  if (!font) return nullptr;
  // Alignment is a setting of the font object, which texts of the same weight and size share, so
  // it is set before every rendering.
  TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // Rendered in white so that the colour modulation in DrawQuad can tint one texture to whatever
  // colour is wanted. A wrap width of 0 breaks lines at newlines only.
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

// How a rectangle's art is turned: the art's x axis lies along ex after rotating by `angle`
// (degrees); its y axis then points either along ey or against it (a vertical mirror).
// Turning half a circle is mirroring both ways; the form with the smaller angle is taken,
// which keeps upright mirrored art on the plain blit path.
struct Turn {
  float angle;
  bool flipX, flipY;
};
Turn TurnOf(Vec2 ex, Vec2 ey, const QuadStyle& s) {
  Turn t{std::atan2(ex.y, ex.x) * kRad2Deg, s.flipX, s.flipY};
  const Vec2 down{-std::sin(t.angle * kDeg2Rad), std::cos(t.angle * kDeg2Rad)};
  if (Dot(ey, down) < 0) t.flipY = !t.flipY;
  if (t.angle > 90.0f) {
    t.angle -= 180.0f;
    t.flipX = !t.flipX;
    t.flipY = !t.flipY;
  } else if (t.angle < -90.0f) {
    t.angle += 180.0f;
    t.flipX = !t.flipX;
    t.flipY = !t.flipY;
  }
  return t;
}

bool PlaceUpright(const ScreenQuad& q, const QuadStyle& s, UprightPlacement& out) {
  const Vec2 ex = q.tr - q.tl, ey = q.bl - q.tl;
  const float w = ex.Length(), h = ey.Length();
  if (w < 0.01f || h < 0.01f) return false;
  if (!q.parallelogram || std::fabs(Dot(ex, ey)) > 1e-3f * w * h) return false;
  const Turn turn = TurnOf(ex, ey, s);
  if (std::fabs(turn.angle) >= 0.01f) return false;
  const Vec2 center = q.tl + (ex + ey) * 0.5f;
  const float x = center.x - w * 0.5f, y = center.y - h * 0.5f;
  const float l = std::round(x), t = std::round(y);
  const float rw = std::round(x + w) - l, rh = std::round(y + h) - t;
  if (rw <= 0 || rh <= 0 || std::fabs(l) > 1e8f || std::fabs(t) > 1e8f || rw > 1e8f || rh > 1e8f) return false;
  out.rect = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rw), static_cast<int>(rh)};
  out.flipX = turn.flipX;
  out.flipY = turn.flipY;
  return true;
}

void DrawExact(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& rect, const QuadStyle& s) {
  const SDL_Color c = ToSdl(s.color);
  if (c.a == 0) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, s.blend);
  SDL_RenderCopy(r, texture, nullptr, &rect);
}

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
  const Vec2 center = q.tl + (ex + ey) * 0.5f;
  const SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  if (!texture) {
    const float raw = std::atan2(ex.y, ex.x) * kRad2Deg;
    if (std::fabs(raw) < 0.01f || std::fabs(std::fabs(raw) - 180) < 0.01f) {
      SDL_SetRenderDrawBlendMode(r, s.blend);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(r, &dst);
    } else {
      DrawPolygon(r, nullptr, q, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c, s);
    }
    return;
  }
  const Turn turn = TurnOf(ex, ey, s);
  const float angle = turn.angle;
  const bool flipH = turn.flipX, flipV = turn.flipY;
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

// Lets a caller skip making a silhouette, which costs a second decode of the art, for materials
// that would not use it.
bool NeedsSilhouette(const Material& m) { return m.shader == "Shine" || m.shader == "Outline"; }

// Draws eight tinted copies of the silhouette, shifted outwards at 45 degree steps. The art drawn
// afterwards covers their middle, and what sticks out forms the rim.
void DrawUnderlay(SDL_Renderer* r, SDL_Texture* silhouette, const ScreenQuad& q, const QuadStyle& s,
                  const Material& m) {
  if (m.shader != "Outline" || !silhouette) return;
  // The width is a fraction of the quad's height on screen, so the rim scales with the art: 0.04
  // of 200 pixels is 8 pixels.
  const float width = m.GetFloat("_OutlineWidth", 0.04f) * (q.bl - q.tl).Length();
  if (width <= 0) return;
  const Vec3 color = m.GetVector("_OutlineColor", {1, 0.85f, 0.35f});
  const float lit = m.GetFloat("_Angle") * kDeg2Rad;
  constexpr int kSides = 8;
  for (int i = 0; i < kSides; ++i) {
    const float a = static_cast<float>(i) * 2.0f * kPi / kSides;
    // Angles count counter-clockwise with y up; the screen's y runs down.
    const Vec2 off{std::cos(a) * width, -std::sin(a) * width};
    // The copy facing the light gets full brightness, one 45 degrees away about 0.81, and those at
    // 90 degrees or more keep 0.35, so the rim does not vanish on the dark side.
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
  // Over the quad k runs from 0 to 1.5. With width 0.25, location 0 puts the band at -0.25 to 0,
  // 0.5 at 0.625 to 0.875, and 1 at 1.5 to 1.75.
  const float center = -width * 0.5f + m.GetFloat("_ShineLocation") * (1.5f + width);
  const Vec3 color = m.GetVector("_ShineColor", {1, 1, 1});
  // Scaled by the art's own alpha, so that a fading sprite fades its shine as well.
  const float peak = std::clamp(m.GetFloat("_ShineIntensity", 0.75f), 0.0f, 1.0f) * s.color.a;
  QuadStyle add = s;
  add.blend = SDL_BLENDMODE_ADD;
  // Vertex colours blend linearly between corners, and both edges of the band are dark, so the
  // centre line needs corners of its own; hence one polygon per side.
  for (float side : {-1.0f, 1.0f}) {
    const float lo = side < 0 ? center - width * 0.5f : center;
    const float hi = side < 0 ? center : center + width * 0.5f;
    std::vector<Vec2> half{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    half = CameraMath::ClipByHalfPlane(half, {1, 0.5f}, hi);
    // Both signs are negated to turn the upper-bound clip into a lower bound, k >= lo.
    half = CameraMath::ClipByHalfPlane(half, {-1, -0.5f}, -lo);
    if (half.size() < 3) continue;
    std::vector<SDL_Color> colors;
    for (Vec2 p : half) {
      const float k = p.x + 0.5f * p.y;
      const float light = peak * std::clamp(1.0f - std::fabs(k - center) / (width * 0.5f), 0.0f, 1.0f);
      colors.push_back(ToSdl({color.x, color.y, color.z, light}));
    }
    // The silhouette's alpha confines the added light to the art's shape.
    DrawPolygon(r, silhouette, q, half, colors, add);
  }
}

}  // namespace eng
