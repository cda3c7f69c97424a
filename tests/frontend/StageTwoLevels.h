// Which stage 2 levels the whole-session tests play. A level is played once its map, its scene
// and its recorded clear (tests/levels/inputs/Level_2_N.txt) are all in the tree; until then
// it is named in kStageTwoNotLanded and the sessions step over it (they give the player the
// unlock its clear would have given, so the way to the boss stays open). Take a level off the
// list when it lands: a listed level whose files are all there fails the check below, so the
// list never hides a level that could be played.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace session {

inline const std::set<std::string> kStageTwoNotLanded = {};

inline const char* const kStageTwoLevels[] = {"1", "2", "3", "4"};

// The files a stage 2 level needs to be played from its recorded clear ("2_3" -> ...).
inline bool StageTwoFilesThere(const std::string& key) {
  const std::filesystem::path tests(GOLDLEAF_TEST_DIR), root = tests.parent_path();
  const std::string name = "Level_" + key;
  return std::filesystem::exists(root / "assets/maps" / (name + ".json")) &&
         std::filesystem::exists(root / "assets/scenes" / (name + ".json")) &&
         std::filesystem::exists(tests / "levels/inputs" / (name + ".txt"));
}

inline bool StageTwoLanded(const std::string& key) { return !kStageTwoNotLanded.count(key); }

}  // namespace session
