/*
 * Draws a contact sheet: thumbnails in a grid, grouped under folder headings, with name and size
 * below each. A first pass turns the list into positioned entries and finds the height; a second
 * paints them onto one surface. The entries point into the caller's list, which must not change
 * meanwhile. The returned surface is the caller's to free, and is null if it could not be created.
 */
#include "tools/contactsheet/Sheet.h"

#include <algorithm>

namespace contactsheet {
namespace {

constexpr int kPad = 10;
constexpr int kLabel = 34;     // two label lines under each thumbnail
constexpr int kSection = 30;   // folder heading
constexpr int kTitle = 56;

// A resource without a slash gives an empty folder, and its heading is then just "/".
std::string Folder(const std::string& resource) {
  size_t slash = resource.rfind('/');
  return slash == std::string::npos ? std::string() : resource.substr(0, slash);
}

void Fill(SDL_Surface* s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

// A light checkerboard, so that transparent and white parts of the art read apart.
void Checker(SDL_Surface* s, SDL_Rect box) {
  const int sq = 10;
  for (int y = 0; y < box.h; y += sq)
    for (int x = 0; x < box.w; x += sq) {
      bool dark = ((x / sq) + (y / sq)) % 2 == 1;
      // The last column and row are cut to the box: a 25 pixel box gets squares of 10, 10 and 5.
      SDL_Rect r{box.x + x, box.y + y, std::min(sq, box.w - x), std::min(sq, box.h - y)};
      Fill(s, r, dark ? 222 : 236, dark ? 224 : 238, dark ? 230 : 242);
    }
}

// Draws `text` with its left edge at x, clipped to `maxWidth`.
void Text(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y, int maxWidth, SDL_Color c) {
  if (!font || text.empty()) return;
  SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  if (!t) return;
  SDL_Rect src{0, 0, std::min(t->w, maxWidth), t->h};
  SDL_Rect dst{x, y, src.w, src.h};
  SDL_BlitSurface(t, &src, s, &dst);
  SDL_FreeSurface(t);
}

struct Placed {
  const Thumb* thumb = nullptr;  // null for a section heading
  std::string heading;
  int x = 0, y = 0;
};

}  // namespace

SDL_Surface* DrawSheet(const std::vector<Thumb>& thumbs, const SheetStyle& style, TTF_Font* font, TTF_Font* bold) {
  // A cell of 100 takes 110 across and 144 down. Four columns make the sheet 10 + 440 = 450 wide,
  // with the last cell's padding as the right margin.
  const int cellW = style.cell + kPad, cellH = style.cell + kLabel + kPad;
  const int width = kPad + style.columns * cellW;

  // Lay out first, so the surface is made once at its final height.
  std::vector<Placed> placed;
  int y = kTitle, col = 0;
  // No folder has this name, so the first thumbnail opens a heading even when its folder is empty.
  std::string folder = "\x01";
  for (const Thumb& t : thumbs) {
    // Only neighbours are compared, so the list must arrive grouped by folder; a folder that comes
    // back later gets a second heading.
    if (Folder(t.resource) != folder) {
      folder = Folder(t.resource);
      // A full row has already moved y down and reset col, so only a partly filled one is closed
      // here.
      if (col != 0) y += cellH;
      col = 0;
      placed.push_back({nullptr, folder + "/", kPad, y});
      y += kSection;
    }
    placed.push_back({&t, {}, kPad + col * cellW, y});
    if (++col == style.columns) {
      col = 0;
      y += cellH;
    }
  }
  if (col != 0) y += cellH;
  const int height = y + kPad;

  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) return nullptr;
  Fill(sheet, {0, 0, width, height}, 250, 247, 240);
  Fill(sheet, {0, 0, width, kTitle - 12}, 59, 42, 51);
  Text(sheet, bold, style.title + "  (" + std::to_string(thumbs.size()) + " files)", kPad, 10, width - 2 * kPad,
       {255, 244, 220, 255});

  for (const Placed& p : placed) {
    if (!p.thumb) {
      Fill(sheet, {p.x, p.y + 4, width - 2 * kPad, 22}, 233, 222, 200);
      Text(sheet, bold, p.heading, p.x + 6, p.y + 6, width - 2 * kPad, {90, 60, 40, 255});
      continue;
    }
    SDL_Rect box{p.x, p.y, style.cell, style.cell};
    Checker(sheet, box);
    if (SDL_Surface* img = p.thumb->image) {
      SDL_Rect dst{box.x + (box.w - img->w) / 2, box.y + (box.h - img->h) / 2, img->w, img->h};
      // Blending lets the checkerboard show through transparent pixels. The mode is set on the
      // caller's image and stays set.
      SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(img, nullptr, sheet, &dst);
    }
    const std::string& r = p.thumb->resource;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string name = r.substr(r.rfind('/') + 1);
    Text(sheet, bold, name, box.x, box.y + box.h + 2, style.cell, {59, 42, 51, 255});
    Text(sheet, font, std::to_string(p.thumb->artWidth) + " x " + std::to_string(p.thumb->artHeight), box.x,
         box.y + box.h + 18, style.cell, {120, 100, 110, 255});
  }
  return sheet;
}

}  // namespace contactsheet
