// One art file's full check: the markup rules, then a real rasterisation by SDL2_image.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace contactsheet {

struct ArtCheck {
  std::vector<std::string> problems;  // empty when the file is good
  int width = 0, height = 0;          // pixels, as SDL2_image loads it
};

// Checks SVG text as the game would load it. Needs no video device.
ArtCheck CheckSvg(const std::string& text);

// Rasterises SVG text to fit w x h (0 x 0: the art's own size); null on failure. The
// caller frees the surface.
SDL_Surface* RasteriseSvg(const std::string& text, int w, int h);

}  // namespace contactsheet
