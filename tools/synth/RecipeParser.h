// Reads recipe text into a Recipe. Every fault is a RecipeError naming the file and line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Recipe.h"

namespace synth {

struct ParseOptions {
  // Searched, in order, for `include "name"` after the including file's own folder.
  std::vector<std::filesystem::path> includeDirs;
};

Recipe ParseRecipeFile(const std::filesystem::path& file, const ParseOptions& options = {});
// `fileName` names the text in messages and anchors relative includes.
Recipe ParseRecipeText(std::string_view text, const std::string& fileName, const ParseOptions& options = {});

}  // namespace synth
