// goldleaf_contactsheet: rasterises every SVG under the art folder with SDL2_image and
// writes a labelled grid PNG. Runs headless on surfaces only (no window). Any file that
// breaks the markup rules or does not load is named and the run fails.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/contactsheet/Sheet.h"
#include "tools/contactsheet/ArtCheck.h"

namespace fs = std::filesystem;
using namespace contactsheet;

namespace {

// A sheet cannot be drawn without the regular face, while the bold one falls back to it in main.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Once ParseArgs has returned true, exactly one of out and check is set, and style holds a usable
// cell size and column count.
struct Options {
  fs::path art = fs::path(GOLDLEAF_SOURCE_ASSETS) / "art";
  fs::path out;
  std::vector<std::string> includes;  // prefixes of paths relative to the art folder
  SheetStyle style;
  bool check = false;
};

void Usage(std::FILE* to) {
  std::fputs(
      "usage: goldleaf_contactsheet [--art DIR] (--out FILE.png | --check)\n"
      "                             [--include PREFIX]... [--cell PX] [--columns N] [--title TEXT]\n"
      "  --art DIR        art folder (default: the source tree's assets/art)\n"
      "  --out FILE.png   write the contact sheet there\n"
      "  --check          only check that every file passes the markup rules and loads\n"
      "  --include PREFIX only files whose path below the art folder starts with PREFIX\n"
      "  --cell PX        thumbnail size (default 160)\n"
      "  --columns N      thumbnails per row (default: as many as fit 1800 px)\n",
      to);
}

bool ParseArgs(int argc, char** argv, Options& o) {
  // Kept apart from the style so that 0 can mean "not given", which picks the computed default
  // below.
  int columns = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves i past it. It runs only after the option name has
    // matched; when no argument is left it returns false, and the chain falls through to the final
    // else, which reports the option as incomplete.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      std::exit(0);
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--art" && value(v)) {
      o.art = v;
    } else if (a == "--out" && value(v)) {
      o.out = v;
    } else if (a == "--include" && value(v)) {
      o.includes.push_back(v);
    } else if (a == "--title" && value(v)) {
      o.style.title = v;
    } else if (a == "--cell" && value(v)) {
      // atoi yields 0 for text that is not a number, which the range check below rejects.
      o.style.cell = std::atoi(v.c_str());
    } else if (a == "--columns" && value(v)) {
      columns = std::atoi(v.c_str());
    } else {
      std::fprintf(stderr, "contactsheet: unknown or incomplete option %s\n", a.c_str());
      return false;
    }
  }
  // The two sides are equal when both --out and --check were given or when neither was.
  if (o.out.empty() == !o.check) {
    std::fputs("contactsheet: give exactly one of --out FILE.png and --check\n", stderr);
    return false;
  }
  if (o.style.cell < 32 || o.style.cell > 1600 || columns < 0) {
    std::fputs("contactsheet: --cell must be 32..1600 and --columns positive\n", stderr);
    return false;
  }
  // Each column is reckoned as the cell plus 10 pixels: a cell of 160 gives 1800 / 170 = 10
  // columns. A cell of 1600 would give 1, which is raised to 3.
  o.style.columns = columns > 0 ? columns : std::max(3, 1800 / (o.style.cell + 10));
  if (o.style.title.empty()) o.style.title = "Goldleaf art";
  return true;
}

// Resource-path rule: folders and names in lower case letters, digits and underscores.
bool WellNamed(const std::string& rel) {
  return !rel.empty() && std::all_of(rel.begin(), rel.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/';
  });
}

// A file that cannot be opened gives an empty string rather than an error, so it is left to the
// checks on the text to report it.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks and loads one file; on failure returns the reasons, else fills `thumb`.
std::vector<std::string> LoadOne(const fs::path& file, const Options& o, Thumb& thumb) {
  const std::string text = ReadAll(file);
  ArtCheck check = CheckSvg(text);
  // With --check this returns even when there are no problems, so the thumbnail is never
  // rasterised and its image stays null.
  if (!check.problems.empty() || o.check) return check.problems;
  thumb.artWidth = check.width;
  thumb.artHeight = check.height;
  // The smaller ratio makes both sides fit and keeps the proportions: 320x80 in a cell of 160
  // gives a scale of 0.5 and 160x40. Small art is enlarged the same way.
  const double scale = std::min(double(o.style.cell) / thumb.artWidth, double(o.style.cell) / thumb.artHeight);
  // Very thin art could round down to nothing: 1000x2 in a cell of 160 has a height of 0.32, which
  // becomes 0 and is raised to 1.
  const int w = std::max(1, int(thumb.artWidth * scale)), h = std::max(1, int(thumb.artHeight * scale));
  thumb.image = RasteriseSvg(text, w, h);
  if (!thumb.image) return {std::string("SDL2_image cannot load it at thumbnail size: ") + IMG_GetError()};
  return {};
}

std::vector<fs::path> CollectFiles(const Options& o) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(o.art)) {
    if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
    // generic_string writes '/' on every platform, which the prefixes, the naming rule and the
    // resource names rely on.
    const std::string rel = fs::relative(e.path(), o.art).generic_string();
    bool wanted = o.includes.empty();
    // A plain text prefix, not a folder match: "girl" takes girl/walk_0.svg and would take
    // girl_two/a.svg as well. One matching prefix is enough.
    for (const std::string& p : o.includes) wanted = wanted || rel.rfind(p, 0) == 0;
    if (wanted) files.push_back(e.path());
  }
  // Folder by folder, so each folder's files make one section of the sheet.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    // Directory iteration has no fixed order, so the sort also keeps the sheet's order the same
    // from run to run.
    if (a.parent_path() != b.parent_path()) return a.parent_path() < b.parent_path();
    return a.filename() < b.filename();
  });
  return files;
}

}  // namespace

// Returns 0 when all went well, 1 when no file matched or some file failed, and 2 for a wrong
// command line, a failed start, or a font or output that cannot be used.
int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    Usage(stderr);
    return 2;
  }
  if (!fs::is_directory(o.art)) {
    std::fprintf(stderr, "contactsheet: art folder %s does not exist\n", o.art.string().c_str());
    return 2;
  }
  // The last argument 0 keeps a driver already set in the environment. The variable has to be in
  // place before SDL starts.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "contactsheet: SDL start failed: %s\n", SDL_GetError());
    return 2;
  }

  const std::vector<fs::path> files = CollectFiles(o);
  if (files.empty()) {
    std::fprintf(stderr, "contactsheet: no SVG files under %s match\n", o.art.string().c_str());
    return 1;
  }
  std::vector<Thumb> thumbs;
  int failed = 0;
  for (const fs::path& f : files) {
    const std::string rel = fs::relative(f, o.art).generic_string();
    Thumb t;
    // CollectFiles lets through only names ending in ".svg", so cutting 4 characters turns
    // girl/walk_0.svg into art/girl/walk_0.
    t.resource = "art/" + rel.substr(0, rel.size() - 4);
    std::vector<std::string> problems;
    if (!WellNamed(rel.substr(0, rel.size() - 4)))
      problems.push_back("its name breaks the naming rule (lower case letters, digits, underscores)");
    else
      problems = LoadOne(f, o, t);
    for (const std::string& p : problems) std::fprintf(stderr, "contactsheet: %s: %s\n", f.string().c_str(), p.c_str());
    // The loop goes on after a failure, so one run names every bad file.
    if (!problems.empty()) {
      ++failed;
      if (t.image) SDL_FreeSurface(t.image);
      continue;
    }
    // Copies the surface pointer, not the pixels. From here the entry in thumbs is the one that
    // gets freed, at the end of main.
    thumbs.push_back(t);
  }

  int rc = 0;
  if (failed) {
    std::fprintf(stderr, "contactsheet: %d of %zu files failed; no sheet written\n", failed, files.size());
    rc = 1;
  } else if (o.check) {
    std::printf("contactsheet: all %zu files load\n", files.size());
  } else {
    TTF_Font* font = TTF_OpenFont(kFont, 12);
    TTF_Font* bold = TTF_OpenFont(kBoldFont, 13);
    if (!font) {
      std::fprintf(stderr, "contactsheet: cannot open font %s: %s\n", kFont, TTF_GetError());
      rc = 2;
    } else {
      SDL_Surface* sheet = DrawSheet(thumbs, o.style, font, bold ? bold : font);
      // The null test comes first, so a failed drawing is never handed to IMG_SavePNG.
      if (!sheet || IMG_SavePNG(sheet, o.out.string().c_str()) != 0) {
        std::fprintf(stderr, "contactsheet: cannot write %s: %s\n", o.out.string().c_str(), SDL_GetError());
        rc = 2;
      } else {
        std::printf("contactsheet: %zu files -> %s\n", thumbs.size(), o.out.string().c_str());
      }
      if (sheet) SDL_FreeSurface(sheet);
      TTF_CloseFont(font);
      // Tests bold itself rather than the font passed to DrawSheet. When the fallback was used,
      // closing that one would close the regular font twice.
      if (bold) TTF_CloseFont(bold);
    }
  }
  for (Thumb& t : thumbs)
    if (t.image) SDL_FreeSurface(t.image);
  TTF_Quit();
  SDL_Quit();
  return rc;
}
