/*
 * Finds the SVG or PNG file behind a sprite path, measures it and detects SVGs that are just one
 * filled rectangle. FindArt asks the cache and on a miss calls Lookup, which reads the size from
 * the file's header, falls back to SDL_image, and runs PlainFillOf on small SVGs. A light tag
 * scanner, ElementAttributes, serves both the size and the fill check. The cache is emptied when
 * the engine instance or the resource roots change, so an ArtFile pointer must not be kept beyond
 * that.
 */
#include "engine/render/Art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ReadHead(const fs::path& file, size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string s(bytes, '\0');
  in.read(s.data(), static_cast<std::streamsize>(bytes));
  // A file shorter than asked gives a shorter string, so callers must check the size before
  // indexing.
  s.resize(static_cast<size_t>(in.gcount()));
  return s;
}

// An SVG length in CSS pixels (96 per inch, as the rasteriser counts them); 0 when it is
// a relative unit that gives no size of its own.
float SvgLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const float v = std::strtof(begin, &end);
  if (end == begin) return 0;
  // What strtof leaves over is the unit: "10mm" gives 10 * 96 / 25.4, about 37.8 pixels. For
  // "100%" the result is 0, which sends SvgSize to the viewBox.
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  static const std::map<std::string, float> kUnits{
      {"", 1}, {"px", 1}, {"pt", 96.0f / 72.0f}, {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f}, {"in", 96}};
  auto it = kUnits.find(unit);
  return it == kUnits.end() ? 0 : v * it->second;
}

// Attributes of the element whose name starts at `i` (just past its "<name"), up to its
// closing '>'; `i` is left on that '>'.
std::map<std::string, std::string> ElementAttributes(const std::string& text, size_t& i) {
  std::map<std::string, std::string> attrs;
  while (i < text.size() && text[i] != '>') {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t nameStart = i;
    while (i < text.size() && text[i] != '=' && text[i] != '>' && text[i] != '/' &&
           !std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    std::string name = text.substr(nameStart, i - nameStart);
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '=') {
      // The '/' of "/>" ends the name scan without advancing; stepping over it keeps the loop from
      // standing still.
      if (i < text.size() && text[i] != '>') ++i;
      continue;
    }
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
    const char quote = text[i++];
    // Searching for the matching quote lets a value contain '>' without ending the element.
    const size_t valueEnd = text.find(quote, i);
    if (valueEnd == std::string::npos) break;
    attrs[name] = text.substr(i, valueEnd - i);
    i = valueEnd + 1;
  }
  return attrs;
}

std::map<std::string, std::string> SvgRootAttributes(const std::string& text) {
  size_t pos = 0;
  // The root element: the first "<svg" that is not inside a comment.
  while ((pos = text.find("<svg", pos)) != std::string::npos) {
    const size_t comment = text.rfind("<!--", pos);
    // The match is real when no comment opens before it or that comment has closed by then. An
    // unclosed comment gives npos, which is never below pos, so the search goes on.
    if (comment == std::string::npos || text.find("-->", comment) < pos) break;
    pos += 4;
  }
  if (pos == std::string::npos) return {};
  size_t i = pos + 4;
  return ElementAttributes(text, i);
}

// Gives `absent` when the attribute is missing and nothing when its text is not understood, so
// callers can tell the two apart. A percentage is taken of `absent`: "50%" with 1 gives 0.5.
std::optional<float> Number(const std::map<std::string, std::string>& a, const std::string& name, float absent) {
  auto it = a.find(name);
  if (it == a.end()) return absent;
  const char* begin = it->second.c_str();
  char* end = nullptr;
  const float v = std::strtof(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit(end);
  if (unit == "%") return v / 100.0f * absent;
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

std::optional<Color> HexColor(const std::string& text) {
  if (text.size() != 4 && text.size() != 7) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Checked up front because std::stoi throws on text that is not a number.
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  auto digit = [&](size_t i) { return std::stoi(text.substr(i, 1), nullptr, 16); };
  // A short digit stands for itself doubled, which is times 17: "#f80" gives 255, 136 and 0, each
  // then divided by 255.
  if (text.size() == 4) return Color{digit(1) * 17 / 255.0f, digit(2) * 17 / 255.0f, digit(3) * 17 / 255.0f, 1};
  auto pair = [&](size_t i) { return std::stoi(text.substr(i, 2), nullptr, 16) / 255.0f; };
  return Color{pair(1), pair(3), pair(5), 1};
}

bool SvgSize(const fs::path& file, Vec2& out) {
  const std::map<std::string, std::string> a = SvgRootAttributes(ReadHead(file, 8192));
  float w = a.count("width") ? SvgLength(a.at("width")) : 0;
  float h = a.count("height") ? SvgLength(a.at("height")) : 0;
  // Either length missing or relative is enough to consult the viewBox.
  if ((w <= 0 || h <= 0) && a.count("viewBox")) {
    std::string vb = a.at("viewBox");
    for (char& c : vb)
      if (c == ',') c = ' ';
    const char* p = vb.c_str();
    char* end = nullptr;
    float v[4];
    int n = 0;
    for (; n < 4; ++n) {
      v[n] = std::strtof(p, &end);
      if (end == p) break;
      p = end;
    }
    if (n == 4 && v[2] > 0 && v[3] > 0) {
      // Only one of width and height given: the other follows the viewBox's proportions.
      if (w > 0) {
        // Width 100 with viewBox "0 0 50 25" gives height 100 * 25 / 50 = 50.
        h = w * v[3] / v[2];
      } else if (h > 0) {
        w = h * v[2] / v[3];
      } else {
        w = v[2];
        h = v[3];
      }
    }
  }
  if (w <= 0 || h <= 0) return false;
  out = {w, h};
  return true;
}

bool PngSize(const fs::path& file, Vec2& out) {
  const std::string head = ReadHead(file, 24);
  // The 24 bytes reach just past the width at offset 16 and the height at 20. Any other layout is
  // refused here and left to the image loader.
  if (head.size() < 24 || head.compare(1, 3, "PNG") != 0 || head.compare(12, 4, "IHDR") != 0) return false;
  auto be32 = [&](size_t at) {
    // Big-endian: bytes 0, 0, 1, 0 give 256. The casts keep bytes above 127 from being
    // sign-extended.
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  out = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
  return out.x > 0 && out.y > 0;
}

struct ArtCache {
  // Differs from the 0 that stands for no engine, so a first call without one still fills in the
  // roots.
  std::uint64_t engine = ~0ull;
  std::vector<fs::path> roots;
  std::unordered_map<std::string, std::unique_ptr<ArtFile>> byPath;  // null: missing
};

// Order and spelling both count: "art" and "./art" are different roots here.
bool SameRoots(const std::vector<fs::path>& a, const std::vector<fs::path>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].native() != b[i].native()) return false;
  return true;
}

// Clearing byPath destroys the ArtFiles, so pointers from FindArt end here.
ArtCache& Cache() {
  static ArtCache cache;
  const std::uint64_t id = Engine::HasCurrent() ? Engine::Current().InstanceId() : 0;
  if (cache.engine != id || !SameRoots(cache.roots, Resources::Roots())) {
    cache.engine = id;
    cache.roots = Resources::Roots();
    cache.byPath.clear();
  }
  return cache;
}

std::unique_ptr<ArtFile> Lookup(const std::string& path) {
  std::optional<fs::path> file;
  const std::string ext = fs::path(path).extension().string();
  // A known extension limits the search to that kind. Any other ending is part of the name, so
  // "hero.v2" is looked up whole with both extensions.
  if (ext == ".svg" || ext == ".png") {
    std::string bare = path.substr(0, path.size() - ext.size());
    file = Resources::Find(bare, {ext});
  } else {
    file = Resources::Find(path, {".svg", ".png"});
  }
  if (!file) return nullptr;
  std::error_code ec;
  static std::uint64_t serial = 0;
  auto art = std::make_unique<ArtFile>();
  // The serial runs on when the cache is cleared, so art loaded again gets a new id and cannot be
  // confused with the old entry.
  art->id = ++serial;
  art->file = *file;
  art->kind = file->extension() == ".svg" ? ArtFile::Kind::Svg : ArtFile::Kind::Png;
  if (!ReadArtPixelSize(art->file, art->kind, art->pixelSize)) {
    // An unusual header: let the image loader measure it.
    SDL_Surface* s = IMG_Load(art->file.string().c_str());
    if (!s) return nullptr;
    art->pixelSize = {static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
  }
  // Below 4096 bytes ReadHead returns the whole text, which PlainFillOf needs to rule out further
  // shapes. If file_size fails it returns the largest value, and the check is skipped.
  if (art->kind == ArtFile::Kind::Svg && fs::file_size(art->file, ec) < 4096) {
    // The viewBox is what a rectangle's coordinates are in; without one, the size.
    const std::string text = ReadHead(art->file, 4096);
    const auto root = SvgRootAttributes(text);
    Vec2 box = art->pixelSize;
    if (root.count("viewBox")) {
      float v[4] = {0, 0, 0, 0};
      std::string vb = root.at("viewBox");
      for (char& c : vb)
        if (c == ',') c = ' ';
      // Only a viewBox starting at 0 0 is accepted, because PlainFillOf measures the rectangle
      // against a box with its corner there.
      if (std::sscanf(vb.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) == 4 && v[0] == 0 && v[1] == 0)
        box = {v[2], v[3]};
      else
        box = {};
    }
    if (box.x > 0 && box.y > 0) art->plainFill = PlainFillOf(text, box);
  }
  return art;
}

}  // namespace

// Gives a colour only when a single rect covers all of `size`; whatever it does not recognise
// gives nothing, so the image is then not treated as plain. Attributes such as "rx" or "transform"
// are refused because they could uncover part of the area.
std::optional<Color> PlainFillOf(const std::string& text, Vec2 size) {
  std::optional<Color> fill;
  size_t i = 0;
  bool inSvg = false;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = text.find("-->", i);
      if (i == std::string::npos) return std::nullopt;
      continue;
    }
    if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "</") == 0) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j]))) ++j;
    const std::string name = text.substr(i + 1, j - i - 1);
    std::map<std::string, std::string> a = ElementAttributes(text, j);
    // ElementAttributes left j on the closing '>', so the next search starts behind this tag's
    // attributes.
    i = j;
    if (name == "svg") {
      inSvg = true;
      continue;
    }
    if (!inSvg) return std::nullopt;
    if (name == "g") {
      // Groups that only set how strokes look change nothing of a fill.
      for (const auto& [key, value] : a)
        if (key != "stroke-linejoin" && key != "stroke-linecap") return std::nullopt;
      continue;
    }
    // A second rect is refused too, since `fill` is set by then.
    if (name != "rect" || fill) return std::nullopt;
    for (const auto& [key, value] : a)
      if (key != "x" && key != "y" && key != "width" && key != "height" && key != "fill" && key != "opacity" &&
          key != "fill-opacity" && !(key == "stroke" && value == "none"))
        return std::nullopt;
    const auto x = Number(a, "x", 0), y = Number(a, "y", 0);
    const auto w = Number(a, "width", size.x), h = Number(a, "height", size.y);
    // For a width of 64, x = -2 with width 68 reaches 66 and covers it; x = -2 with width 64
    // reaches only 62 and is refused.
    if (!x || !y || !w || !h || *x > 0 || *y > 0 || *x + *w < size.x || *y + *h < size.y) return std::nullopt;
    if (!a.count("fill")) return std::nullopt;
    fill = HexColor(a.at("fill"));
    if (!fill) return std::nullopt;
    const auto opacity = Number(a, "opacity", 1), fillOpacity = Number(a, "fill-opacity", 1);
    if (!opacity || !fillOpacity) return std::nullopt;
    // The two opacities multiply: 0.5 and 0.5 give an alpha of 0.25.
    fill->a = std::clamp(*opacity, 0.0f, 1.0f) * std::clamp(*fillOpacity, 0.0f, 1.0f);
  }
  return fill;
}

bool ReadArtPixelSize(const fs::path& file, ArtFile::Kind kind, Vec2& out) {
  return kind == ArtFile::Kind::Svg ? SvgSize(file, out) : PngSize(file, out);
}

const ArtFile* FindArt(const std::string& spritePath) {
  if (spritePath.empty()) return nullptr;
  ArtCache& cache = Cache();
  auto it = cache.byPath.find(spritePath);
  if (it == cache.byPath.end()) {
    // A miss is stored as null, so the search and the error line happen once per path until the
    // cache is cleared.
    it = cache.byPath.emplace(spritePath, Lookup(spritePath)).first;
    if (!it->second) Log::Error("Sprite not found: " + spritePath);
  }
  return it->second.get();
}

}  // namespace eng
