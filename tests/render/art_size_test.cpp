// The art's own size, read from the file header without rasterising it.
#include <SDL.h>
#include <SDL_image.h>

#include "RenderKit.h"
#include "engine/render/Art.h"

namespace {
using rendertest::TempAssets;

// Writes small art files into a temporary folder and checks the width and height that
// ReadArtPixelSize reports, or that it returns false when the file gives no usable size.
TEST(ArtSize, SvgSizeFromWidthHeightUnitsOrViewBox) {
  TempAssets dir;
  struct Case {
    const char* root;
    float w, h;
  };
  // Points and inches convert at 96 pixels an inch, so 72pt and 1in both give 96. A lone width
  // takes its height from the viewBox ratio: 640 * 180 / 320 = 360. The last two rows check that a
  // tag inside a comment is skipped and that stroke-width is not taken for width.
  const Case cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg' width='250' height='100'>", 250, 100},
      {"<svg width=\"120px\" height=\"60px\" viewBox=\"0 0 10 5\">", 120, 60},
      {"<svg width='72pt' height='1in'>", 96, 96},
      {"<svg viewBox='0 0 320 180'>", 320, 180},
      {"<svg viewBox='0,0,320,180' width='640'>", 640, 360},
      {"<?xml version='1.0'?><!-- <svg width='1' height='1'> --><svg\n  width='30'\n  height='40'>", 30, 40},
      {"<svg stroke-width='3' width='50' height='20'>", 50, 20},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "a" + std::to_string(i++) + ".svg";
    dir.Write(name, std::string(c.root) + "<rect width='1' height='1'/></svg>");
    eng::Vec2 size;
    ASSERT_TRUE(eng::ReadArtPixelSize(dir.Root() / name, eng::ArtFile::Kind::Svg, size)) << c.root;
    EXPECT_NEAR(size.x, c.w, 1e-3) << c.root;
    EXPECT_NEAR(size.y, c.h, 1e-3) << c.root;
  }
  // A percentage is no absolute size, and there is no viewBox to fall back on.
  dir.Write("none.svg", "<svg width='50%'><rect/></svg>");
  eng::Vec2 size;
  EXPECT_FALSE(eng::ReadArtPixelSize(dir.Root() / "none.svg", eng::ArtFile::Kind::Svg, size));
}

TEST(ArtSize, PngSizeFromItsHeader) {
  TempAssets dir;
  // Unequal sides would expose swapped width and height.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(IMG_SavePNG(s, (dir.Root() / "p.png").string().c_str()), 0);
  SDL_FreeSurface(s);
  eng::Vec2 size;
  ASSERT_TRUE(eng::ReadArtPixelSize(dir.Root() / "p.png", eng::ArtFile::Kind::Png, size));
  EXPECT_EQ(size, (eng::Vec2{37, 21}));
  dir.Write("bad.png", "not a png at all, just text");
  EXPECT_FALSE(eng::ReadArtPixelSize(dir.Root() / "bad.png", eng::ArtFile::Kind::Png, size));
}

}  // namespace
