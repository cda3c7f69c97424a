// A labelled grid of thumbnails, one section per folder, drawn on SDL surfaces only.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace contactsheet {

struct Thumb {
  std::string resource;  // "art/girl/walk_0"
  int artWidth = 0, artHeight = 0;  // the art's own pixel size
  SDL_Surface* image = nullptr;     // rasterised to fit the cell; owned by the caller
};

struct SheetStyle {
  int cell = 160;      // thumbnail box, pixels square
  int columns = 10;
  std::string title;
};

// Draws the sheet; null (with SDL_GetError set) when a surface cannot be made.
SDL_Surface* DrawSheet(const std::vector<Thumb>& thumbs, const SheetStyle& style, TTF_Font* font, TTF_Font* bold);

}  // namespace contactsheet
