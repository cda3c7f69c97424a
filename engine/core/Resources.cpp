/*
 * Turns resource paths into files by trying each root folder in turn, so an earlier root hides a
 * file of the same path in a later one. The roots sit in one shared list that is set as a whole
 * and never left empty. Lookups by path go through PathRefusal before they touch the disk.
 * Failures come back as empty results rather than log lines, which leaves the wording to the
 * caller.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {
namespace fs = std::filesystem;
namespace {
// Built on first call, so code running during static initialisation elsewhere already gets the
// default root.
std::vector<fs::path>& RootsRef() {
  static std::vector<fs::path> roots{"assets"};
  return roots;
}
fs::path& RootRef() { return RootsRef().front(); }
}  // namespace

void Resources::SetRoot(fs::path root) { RootsRef() = {std::move(root)}; }
void Resources::SetRoots(std::vector<fs::path> roots) {
  // RootRef takes front(), which needs at least one entry.
  if (roots.empty()) roots.push_back("assets");
  RootsRef() = std::move(roots);
}
const fs::path& Resources::Root() { return RootRef(); }
const std::vector<fs::path>& Resources::Roots() { return RootsRef(); }

std::optional<std::string> Resources::PathRefusal(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  if (!path.empty() && (path.front() == '/' || path.front() == '\\' || fs::path(path).has_root_name()))
    return "it is absolute";
  // A plain text search, so a name like "a..b" is refused as well.
  if (path.find("..") != std::string_view::npos) return "it climbs out with \"..\"";
  return std::nullopt;
}

// Links in the part of the path that exists are resolved first, so a link inside a root counts by
// where it leads. With root /g/assets, /g/assets/maps/a.json gives "maps/a.json" and passes, while
// /g/other gives "../other" and fails.
bool Resources::InsideRoots(const fs::path& file) {
  std::error_code ec;
  const fs::path f = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return false;
  for (const auto& root : RootsRef()) {
    const fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) continue;
    const auto rel = f.lexically_relative(r);
    if (!rel.empty() && *rel.begin() != "..") return true;
  }
  return false;
}

std::optional<fs::path> Resources::Find(std::string_view path, const std::vector<std::string>& exts) {
  if (path.empty()) return std::nullopt;
  // Refused quietly: the caller's own line ("no such map ...") names what asked for it.
  if (PathRefusal(path)) return std::nullopt;
  // Roots are the outer loop: with extensions .ogg and .wav, x.wav in the first root wins over
  // x.ogg in the second.
  for (const auto& root : RootsRef())
    for (const auto& e : exts) {
      fs::path p = root / (std::string(path) + e);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p;
    }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::string> Resources::ReadText(std::string_view relativeFile) {
  if (PathRefusal(relativeFile)) return std::nullopt;
  for (const auto& root : RootsRef()) {
    std::error_code ec;
    fs::path p = root / std::string(relativeFile);
    if (fs::is_regular_file(p, ec)) return ReadFile(p);
  }
  return std::nullopt;
}

std::vector<std::string> Resources::ListAll(std::string_view folder, const std::vector<std::string>& exts) {
  std::vector<std::string> out;
  for (const auto& root : RootsRef()) {
    const fs::path base = root / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(base, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string ext = it->path().extension().string();
      if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
      fs::path rel = fs::relative(it->path(), root, ec);
      rel.replace_extension();
      out.push_back(rel.generic_string());
    }
  }
  // unique drops only neighbours, so the sort must come first. Doubles arise when two roots hold
  // the same path, or when hit.ogg and hit.wav both shorten to "hit".
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace eng
