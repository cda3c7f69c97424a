// Who the game is, handed to the engine by the game's main: the engine itself names no game.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

struct AppConfig {
  std::string organisation;  // with `name`, names the per-user data folder
  std::string name;          // the window title
  std::string program;       // the executable's name, in messages and the usage text
  std::string version;
  std::string packageId;     // reverse-domain id, as a phone's store knows the game
  std::string startScene;    // where a run starts without --scene
  std::vector<std::string> tags;  // object tag names after "Untagged", in tag id order
  std::string logFile;       // file name of the log in the data folder
  // Where the assets are when no assets folder sits beside the executable (a run from the
  // build tree): the source tree's, then the build's generated ones (sounds).
  std::filesystem::path assetsDir;
  std::filesystem::path generatedAssetsDir;
};

}  // namespace eng
