// Every include of engine/, game/ and app/ against the layer picture in docs/engine.md
// ("Layers"): a file includes its own unit and the lines above it, never a line below it nor
// a sibling on its own line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/ReadText.h"

namespace {
namespace fs = std::filesystem;

// The path's last component is dropped as text, so GOLDLEAF_TEST_DIR has to name the tests folder
// without a trailing slash.
const fs::path kRoot = fs::path(GOLDLEAF_TEST_DIR).parent_path();

// A place in the picture. Folders joined by "+" share both numbers and count as one unit; folders
// parted by "|" share the line but differ in index.
struct Unit {
  int line = 0;   // 0 is the first line of the block, the lowest layer
  int index = 0;  // which unit of its line
};

struct Picture {
  std::map<std::string, Unit> folders;  // "engine/core", "game/play", "game", "app"
  std::string error;

  // The unit of a source path: its two-level folder if the picture names it, else its top folder.
  std::optional<Unit> UnitOf(const std::string& path) const {
    const size_t first = path.find('/');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = path.find('/', first + 1);
    // "engine/core/Log.h" is tried as "engine/core" first, while "app/main.cpp" has no second
    // slash and goes straight to "app".
    if (second != std::string::npos) {
      if (auto it = folders.find(path.substr(0, second)); it != folders.end()) return it->second;
    }
    // A subfolder the picture does not name takes the place of its top folder, if that is named;
    // EveryFolderOfTheEngineAndTheGameIsInThePicture keeps this from hiding a new folder.
    if (auto it = folders.find(path.substr(0, first)); it != folders.end()) return it->second;
    return std::nullopt;
  }
  bool Allows(const Unit& from, const Unit& to) const {
    return to.line < from.line || (to.line == from.line && to.index == from.index);
  }
};

// Strips spaces only. A text of nothing but spaces becomes empty, which lets ParsePicture drop
// such lines.
std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(Trim(part));
  return out;
}

// The ```layers block of a markdown text, lowest layer first.
Picture ParsePicture(const std::string& markdown) {
  Picture p;
  const std::string open = "```layers\n";
  const size_t start = markdown.find(open);
  if (start == std::string::npos) {
    p.error = "no ```layers block";
    return p;
  }
  const size_t end = markdown.find("```", start + open.size());
  std::vector<std::string> lines = Split(markdown.substr(start + open.size(), end - start - open.size()), '\n');
  // Blank lines go before the counting, so layer numbers run from 0 without gaps.
  std::erase(lines, "");
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i);
    const std::vector<std::string> units = Split(lines[i], '|');
    // "b1 + b2" on the first line puts both at {0, 0}; "m1 | m2" on the next gives m1 {1, 0} and
    // m2 {1, 1}.
    for (size_t u = 0; u < units.size(); ++u)
      for (const std::string& folder : Split(units[u], '+')) {
        // emplace keeps the first place of a repeated folder, and the error makes the tests stop
        // before relying on it.
        if (!p.folders.emplace(folder, Unit{line, static_cast<int>(u)}).second) p.error = folder + " named twice";
      }
  }
  return p;
}

using testsupport::ReadText;

Picture DocsPicture() { return ParsePicture(ReadText(kRoot / "docs/engine.md")); }

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inl";
}

TEST(Layers, TheCheckKnowsAWrongIncludeFromARightOne) {
  // A picture of its own, so the rule is tested apart from the real document: b1 and b2 may
  // include each other, m1 and m2 may not.
  const Picture p = ParsePicture("```layers\nb1 + b2\nm1 | m2\ntop\n```\n");
  ASSERT_EQ(p.error, "");
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  for (const Case& c : {Case{"top/x.cpp", "m1/y.h", true}, Case{"top/x.cpp", "b2/y.h", true},
                        Case{"m1/x.cpp", "m1/y.h", true}, Case{"b1/x.cpp", "b2/y.h", true},
                        Case{"b1/x.cpp", "m1/y.h", false}, Case{"m1/x.cpp", "m2/y.h", false},
                        Case{"m2/x.cpp", "top/y.h", false}}) {
    const auto from = p.UnitOf(c.from), to = p.UnitOf(c.to);
    ASSERT_TRUE(from && to) << c.from << " " << c.to;
    EXPECT_EQ(p.Allows(*from, *to), c.allowed) << c.from << " includes " << c.to;
  }
}

TEST(Layers, EveryFolderOfTheEngineAndTheGameIsInThePicture) {
  const Picture p = DocsPicture();
  ASSERT_EQ(p.error, "") << "docs/engine.md";
  for (const char* top : {"engine", "game"})
    for (const auto& e : fs::directory_iterator(kRoot / top))
      if (e.is_directory()) {
        const std::string folder = std::string(top) + "/" + e.path().filename().string();
        // Looks for the exact name instead of calling UnitOf, whose fallback to "game" would let
        // an unlisted folder pass.
        EXPECT_TRUE(p.folders.count(folder)) << folder << " is missing from the layers of docs/engine.md";
      }
}

TEST(Layers, NoIncludeReachesUpOrSideways) {
  const Picture p = DocsPicture();
  ASSERT_EQ(p.error, "") << "docs/engine.md";
  // Group 1 is the whole included path. Angle-bracket includes and other quoted paths do not match
  // and are skipped. The "re" delimiter is needed because the pattern itself contains )", which
  // would end a plain raw string.
  const std::regex include(R"re(^\s*#\s*include\s*"((engine|game|app)/[^"]+)")re");
  int checked = 0;
  for (const char* top : {"engine", "game", "app"})
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      // Relative to the root and with forward slashes, the file has the same form as an include
      // path, so UnitOf can place both.
      const std::string file = fs::relative(e.path(), kRoot).generic_string();
      const auto from = p.UnitOf(file);
      // Asserted, since the place is dereferenced for each include below; a forbidden include is
      // only an EXPECT, so one run lists them all.
      ASSERT_TRUE(from) << file << " is in no layer of docs/engine.md";
      std::ifstream in(e.path());
      int lineNo = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        const auto to = p.UnitOf(target);
        ASSERT_TRUE(to) << file << ":" << lineNo << " includes " << target << ", which is in no layer";
        EXPECT_TRUE(p.Allows(*from, *to)) << file << ":" << lineNo << " includes " << target
                                          << ", a layer above it or a sibling (docs/engine.md, Layers)";
        ++checked;
      }
    }
  // Guards against an empty pass: if the pattern stopped matching, no include would be checked and
  // nothing above would fail.
  EXPECT_GT(checked, 500);
}

}  // namespace
