// Turns a parsed recipe into samples.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/synth/Recipe.h"

namespace synth {

// Interleaved samples on -1..1.
struct Audio {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
  std::size_t Frames() const { return channels ? samples.size() / channels : 0; }
  double Seconds() const { return rate ? static_cast<double>(Frames()) / rate : 0.0; }
};

// Renders every note, applies echoes, wraps tails of a loop into its start, fades the end of
// a one-shot and normalises the peak. Throws RecipeError when the result would be silent or,
// without normalising, above the recipe's peak level.
Audio Render(const Recipe& recipe);

}  // namespace synth
