// 16-bit PCM WAV files, the format the game's audio backend loads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/synth/Renderer.h"

namespace synth {

// Rounds to 16 bits (clamped, so no value wraps). Writes beside the target and renames, so a
// failed run never leaves half a clip. Returns an error text, or nothing on success.
std::optional<std::string> WriteWav(const std::filesystem::path& file, const Audio& audio);

// Reads a 16-bit PCM WAV; skips chunks other than "fmt " and "data". Nothing when the file
// is not one; `error` then says why.
std::optional<Audio> ReadWav(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace synth
