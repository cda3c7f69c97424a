// A headless engine with its own assets folder (art written by the test) drawing into an
// offscreen 320 x 180 surface through the render system, and helpers to place sprites
// and read pixels back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
inline std::ostream& operator<<(std::ostream& os, const RenderSystem::Pixel& p) {
  return os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace eng

namespace rendertest {

namespace fs = std::filesystem;

// An SVG of `w` x `h` art pixels filled with one colour ("#ff0000").
inline std::string SolidSvg(const std::string& fill, int w = 100, int h = 100) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
         "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
}
// Left half red, right half green: shows which way the art faces.
inline std::string HalvesSvg() {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
         "<rect width='50' height='100' fill='#ff0000'/><rect x='50' width='50' height='100' fill='#00ff00'/></svg>";
}

class TempAssets {
 public:
  TempAssets() {
    static int n = 0;
    root_ = fs::temp_directory_path() / ("goldleaf-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
  }
  ~TempAssets() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Writes a file below the assets folder ("art/red.svg").
  void Write(const std::string& relative, const std::string& text) const {
    const fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

inline constexpr int kW = 320, kH = 180;

// Engine, art and an offscreen target; the camera sits at (0, 0, -10), field of view 60,
// which makes 180 / (20 tan 30) = 15.59 pixels per world unit at z = 0.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    assets_.Write("art/red.svg", SolidSvg("#ff0000"));
    assets_.Write("art/blue.svg", SolidSvg("#0000ff"));
    assets_.Write("art/white.svg", SolidSvg("#ffffff"));
    assets_.Write("art/grey.svg", SolidSvg("#808080"));
    assets_.Write("art/halves.svg", HalvesSvg());
    assets_.Write("art/wide.svg", SolidSvg("#ff0000", 250, 100));
    eng::Harness::Options o;
    o.assetsDir = assets_.Root();
    harness_ = std::make_unique<eng::Harness>(o);
    render_ = &harness_->engine().System<eng::RenderSystem>();
    ASSERT_TRUE(render_->AttachOffscreen(kW, kH));
    render_->SetDrawEveryFrame(false);  // each Draw() below draws exactly once
    camera_ = eng::CreateObject("Camera")->AddComponent<eng::Camera>();
    camera_->transform().SetPosition({0, 0, -10});
    camera_->Background = {0, 0, 0, 1};
  }
  void TearDown() override {
    harness_.reset();
    eng::CanvasBridge::Get().collect = nullptr;
  }

  eng::SpriteRenderer* Sprite(const std::string& name, const std::string& art, eng::Vec3 pos, float scale = 3) {
    eng::GameObject* g = eng::CreateObject(name);
    g->transform().SetPosition(pos);
    g->transform().SetLocalScale({scale, scale, 1});
    auto* s = g->AddComponent<eng::SpriteRenderer>();
    s->SetSprite(art);
    return s;
  }
  // Steps one frame (so new objects start) and draws it.
  void Draw() {
    harness_->StepFrames(1);
    render_->RenderFrame();
  }
  eng::RenderSystem::Pixel At(int x, int y) const {
    auto p = render_->ReadPixel(x, y);
    EXPECT_TRUE(p.has_value()) << x << "," << y;
    return p.value_or(eng::RenderSystem::Pixel{});
  }
  // Width in pixels of the run of pixels along row `y` for which `match` holds.
  template <class F>
  int RunWidth(int y, F match) const {
    int n = 0;
    for (int x = 0; x < kW; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }

  TempAssets assets_;
  std::unique_ptr<eng::Harness> harness_;
  eng::RenderSystem* render_ = nullptr;
  eng::Camera* camera_ = nullptr;
};

inline bool Near(eng::RenderSystem::Pixel p, int r, int g, int b, int tol = 3) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}
inline bool IsRed(eng::RenderSystem::Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }

}  // namespace rendertest
