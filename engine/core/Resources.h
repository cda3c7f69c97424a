// Files the game loads by resource path from the assets folder. A path has no extension:
// "Singleton/Game_Manager" finds assets/Singleton/Game_Manager.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources {
 public:
  // Folders searched in order; the first holds the hand-written assets, later ones what the
  // build generates (sounds). Root() is the first.
  static void SetRoot(std::filesystem::path root);
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::filesystem::path& Root();
  static const std::vector<std::filesystem::path>& Roots();
  // The file for `path` with the first of the extensions that exists (".json" etc.).
  static std::optional<std::filesystem::path> Find(std::string_view path, const std::vector<std::string>& exts);
  // Text of a file given with its extension relative to the root.
  static std::optional<std::string> ReadText(std::string_view relativeFile);
  // Every file below `folder` with one of the extensions, recursively, sorted by resource
  // path so that the order is stable. Returned as resource paths without extension.
  static std::vector<std::string> ListAll(std::string_view folder, const std::vector<std::string>& exts);
  // Why a resource path from content may not be looked up (absolute, climbing out with "..",
  // a NUL byte), or nothing when it may. Content never reaches outside the asset roots.
  static std::optional<std::string> PathRefusal(std::string_view path);
  // True when `file`, made absolute and normalised, lies inside one of the roots.
  static bool InsideRoots(const std::filesystem::path& file);
  // Reads a whole file; nothing when it cannot be read.
  static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace eng
