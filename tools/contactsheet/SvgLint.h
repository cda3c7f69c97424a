// Markup checks for the game's SVG art. The game's loader (nanosvg inside SDL2_image)
// skips what it does not understand without a word, so a filter, a text element or a
// gradient with a misspelt id would quietly draw wrong; these checks make that loud.
#pragma once

#include <string>
#include <vector>

namespace contactsheet {

struct SvgSize {
  double width = 0, height = 0;  // pixels, from the root's width and height
};

// Problems found in `text` (one line each, without the file name); empty when it is clean.
// `size` receives the root's width and height when they are readable.
std::vector<std::string> LintSvg(const std::string& text, SvgSize& size);

}  // namespace contactsheet
