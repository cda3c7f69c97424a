// Every component described for scene data (GL_REFLECT) in engine/ and game/ is listed in a
// registration function (GL_REGISTER): a type left out would be unknown to every scene file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include "tests/support/ReadText.h"

namespace {
namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GOLDLEAF_TEST_DIR).parent_path();

// Type names without namespace qualifiers, with the file each was found in.
std::map<std::string, std::string> Find(const std::regex& pattern) {
  std::map<std::string, std::string> found;
  for (const char* top : {"engine", "game"})
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
      const std::string s = testsupport::ReadText(e.path());
      for (std::sregex_iterator it(s.begin(), s.end(), pattern), end; it != end; ++it) {
        std::string name = (*it)[1];
        if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        found.emplace(name, fs::relative(e.path(), kRoot).generic_string());
      }
    }
  return found;
}

TEST(Registration, EveryDescribedComponentIsRegistered) {
  const auto described = Find(std::regex(R"(^GL_REFLECT\(([\w:]+)\))", std::regex::multiline));
  const auto registered = Find(std::regex(R"(^\s*GL_REGISTER\(([\w:]+)\);)", std::regex::multiline));
  EXPECT_GT(described.size(), 100u);
  for (const auto& [type, file] : described)
    EXPECT_TRUE(registered.count(type)) << type << " (" << file
                                        << ") is described but in no <Folder>Types.cpp: add GL_REGISTER(" << type
                                        << ")";
  for (const auto& [type, file] : registered)
    EXPECT_TRUE(described.count(type)) << file << " registers " << type << ", which has no GL_REFLECT";
}

}  // namespace
