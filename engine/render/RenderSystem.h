// Draws the world and the UI canvas through SDL's renderer, once per frame after every
// LateUpdate (the engine's Draw phase):
//   1. follow cameras step (even with nowhere to draw, so headless runs move them too);
//   2. the world from the main camera (none: only the clear to black): every enabled
//      SpriteRenderer on an active object and the particles of WorldQuads, sorted by
//      sorting order, then deeper first, then creation order, with afterimage copies just
//      behind their sprites;
//   3. the main camera's image effects (pixelation);
//   4. the canvas commands of CanvasBridge, letterboxed into the output;
//   5. requested screen captures, written as PNG files.
// The engine owns one: Engine::Current().System<RenderSystem>(). Without a target it only
// steps the cameras.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace eng {

class RenderSystem : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // ---- where frames go ----
  // A window's renderer, not owned: call DetachTarget before destroying it.
  void AttachRenderer(SDL_Renderer* renderer);
  // A surface of its own of `width` x `height` pixels with SDL's software renderer, for
  // headless screenshots and tests. False, with a log line, when it cannot be made.
  bool AttachOffscreen(int width, int height);
  // Releases every texture and the offscreen surface; drawing stops.
  void DetachTarget();
  bool HasTarget() const;
  SDL_Renderer* Target() const;
  // Pixels drawn into; the platform's screen size without a target.
  Vec2 OutputSize() const;
  // A window draws every frame; headless runs only draw the frames a capture asks for.
  void SetDrawEveryFrame(bool on);

  // Sets CanvasBridge::measure to DejaVu Sans metrics for as long as this system lives.
  void UseFontMetrics();

  // Writes the frame drawn at the end of this frame's drawing to a PNG file (parent
  // folders are made). `done` is told whether it was written. False, with nothing
  // queued, when there is no target.
  using CaptureDone = std::function<void(bool written)>;
  bool RequestCapture(std::filesystem::path file, CaptureDone done = {});

  // Draws the world and the canvas into the target now (tests, benchmarks).
  void RenderFrame();
  // Reads back a pixel of what was drawn (tests); nothing outside the output.
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  std::optional<Pixel> ReadPixel(int x, int y) const;
  // Writes what was drawn to a PNG now; false (logged) when it cannot.
  bool SavePng(const std::filesystem::path& file) const;

  struct Stats {
    int sprites = 0;      // world sprites drawn
    int copies = 0;       // afterimage copies drawn
    int particles = 0;    // particle quads drawn (WorldQuads)
    int canvasQuads = 0;  // canvas images and plain quads drawn
    int texts = 0;        // canvas texts drawn
    int effects = 0;      // full-screen effects applied
  };
  const Stats& LastFrame() const;
  // Textures held now: art (every size bucket) and texts.
  size_t ArtTextureCount() const;
  // Holds the art workers before their next picture (tests of pictures still being made).
  void HoldArtWorkersForTests(bool on);
  size_t TextTextureCount() const;
  // Art copies made at exactly the size they are drawn (see ArtTextures::Exact).
  size_t ExactTextureCount() const;

  // Steps every active follow camera by `dt` seconds of game time.
  void StepCameras(float dt);
  // After the platform lost its textures (SDL_RENDER_DEVICE_RESET): make them again.
  void DropTextures();

  void Draw() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
