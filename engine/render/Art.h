// Sprite art files by resource path. "art/player/idle_0" finds assets/art/player/idle_0.svg
// (or .png); a path may also name its extension. The size of a sprite in the world comes
// from its art: kArtPixelsPerUnit art pixels make one world unit, so an SVG drawn 250 x 100
// (its width and height, else its viewBox) is a sprite 2.5 x 1 units before scaling.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace eng {

inline constexpr float kArtPixelsPerUnit = 100;

struct ArtFile {
  enum class Kind { Svg, Png };
  std::filesystem::path file;
  Kind kind = Kind::Png;
  Vec2 pixelSize;        // the art's own size in art pixels
  std::uint64_t id = 0;  // unique for the process: a key for caches of drawn textures
  // Art that is one rectangle of one colour over its whole area (a veil, a flash): drawn
  // as a filled rectangle of this colour, with no picture to rasterise or copy.
  std::optional<Color> plainFill;

  Vec2 WorldSize() const { return pixelSize / kArtPixelsPerUnit; }
};

// The art for a sprite path, or nullptr when there is none (one error line per path and
// engine run: "Sprite not found: " and the path). An empty path is no sprite, silently.
// Lookups are cached; the cache follows the resource roots of the running engine.
const ArtFile* FindArt(const std::string& spritePath);

// The art's own size in pixels read from the file's header (SVG width/height or viewBox,
// PNG header); nothing when it cannot be read. Exposed for tests and tools.
bool ReadArtPixelSize(const std::filesystem::path& file, ArtFile::Kind kind, Vec2& out);
// The colour of an SVG document that is a single unstroked rectangle filling its whole
// `size` (in groups that only set stroke styles); nothing for any other picture.
std::optional<Color> PlainFillOf(const std::string& svgText, Vec2 size);

}  // namespace eng
