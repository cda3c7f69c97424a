/*
 * Judges SVG text in two stages: the lint rules first, then a real rasterisation whose visibility
 * and size are compared with what the markup declares. Markup that breaks a rule is not
 * rasterised, so width and height stay 0. Findings gather as messages, and the surfaces made for
 * the check are freed within it.
 */
#include "tools/contactsheet/ArtCheck.h"

#include <SDL_image.h>

#include <cmath>

#include "tools/contactsheet/SvgLint.h"

namespace contactsheet {
namespace {

bool AnyVisiblePixel(SDL_Surface* s) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool seen = false;
  for (int y = 0; y < rgba->h && !seen; ++y) {
    // Rows are stepped by pitch, which may exceed four bytes per pixel times the width.
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      if (row[x * 4 + 3] != 0) {
        seen = true;
        break;
      }
  }
  SDL_FreeSurface(rgba);
  return seen;
}

}  // namespace

SDL_Surface* RasteriseSvg(const std::string& text, int w, int h) {
  // The stream reads straight from `text` without a copy, and the SVG loader leaves closing it to
  // this function.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

ArtCheck CheckSvg(const std::string& text) {
  ArtCheck out;
  SvgSize size;
  out.problems = LintSvg(text, size);
  if (!out.problems.empty()) return out;
  SDL_Surface* full = RasteriseSvg(text, 0, 0);
  if (!full) {
    out.problems.push_back(std::string("SDL2_image cannot load it: ") + IMG_GetError());
    return out;
  }
  out.width = full->w;
  out.height = full->h;
  const bool visible = AnyVisiblePixel(full);
  SDL_FreeSurface(full);
  if (!visible) out.problems.push_back("it rasterises to a fully transparent picture");
  // A mismatch means the loader read another size than the file declares (units, typos).
  if (std::lround(size.width) != out.width || std::lround(size.height) != out.height)
    out.problems.push_back("it loads at " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                           " instead of its declared size");
  return out;
}

}  // namespace contactsheet
