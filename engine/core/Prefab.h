// A reference to a template object file by resource path ("Singleton/Game_Manager" is
// assets/Singleton/Game_Manager.json). Copies are made with eng::Instantiate.
#pragma once

#include <string>

namespace eng {

struct Prefab {
  std::string path;
  bool Valid() const { return !path.empty(); }
  bool operator==(const Prefab&) const = default;
};

}  // namespace eng
