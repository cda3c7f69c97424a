// Every map as Tiled itself draws it, where Tiled is installed: a designer who opens a map must
// see its tiles. Tiled draws a tile whose image it cannot load as a dark red mark, and its
// command-line renderer still exits 0 (Debian's Tiled needs libqt5svg5 for the SVG tiles), so
// the picture itself is looked at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((fs::path(dir) / tool).c_str(), X_OK) == 0) return (fs::path(dir) / tool).string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// Pixels of Tiled's missing-image mark: pure dark red, no green or blue.
long MissingImagePixels(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  long marks = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[3] > 0 && p[0] >= 60 && p[1] == 0 && p[2] == 0) ++marks;
    }
  }
  SDL_FreeSurface(s);
  return marks;
}

TEST(TiledRender, TiledDrawsEveryMapWithAllItsTiles) {
  const std::string rasterizer = FindOnPath("tmxrasterizer");
  if (rasterizer.empty()) GTEST_SKIP() << "Tiled is not installed (apt-get install tiled libqt5svg5)";
  const fs::path root = fs::path(GOLDLEAF_TEST_DIR).parent_path();
  const fs::path out = fs::temp_directory_path() / ("goldleaf-tiled-" + std::to_string(::getpid()));
  fs::create_directories(out);
  int maps = 0;
  for (const auto& entry : fs::directory_iterator(root / "assets/maps")) {
    if (entry.path().extension() != ".json") continue;
    const fs::path png = out / (entry.path().stem().string() + ".png");
    const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + rasterizer + "' --scale 0.25 '" + entry.path().string() +
                            "' '" + png.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << entry.path();
    ASSERT_TRUE(fs::exists(png)) << "tmxrasterizer wrote nothing for " << entry.path();
    EXPECT_EQ(MissingImagePixels(png), 0) << entry.path() << ": Tiled could not load some tile images (" << png << ")";
    ++maps;
  }
  EXPECT_GE(maps, 4);
  fs::remove_all(out);
}

}  // namespace
