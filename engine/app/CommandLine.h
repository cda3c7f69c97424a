// The game's command line (docs/cli.md): options, their checks and the usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  std::string scene;  // the game's start scene unless --scene names another
  std::filesystem::path dataDir;  // empty: the platform's per-user folder
  bool headless = false;
  std::optional<double> seconds;     // headless run length
  std::optional<long> frames;        // headless run length in frames of 1/60 s
  std::filesystem::path inputFile;   // timed actions (docs/input-format.md); empty: none
  std::filesystem::path screenshot;  // PNG to write; empty: none
  std::optional<double> at;          // seconds after the start; unset: the last frame
  std::uint32_t seed = 12345;
  int width = 1600, height = 900;  // --size: the window's, or the headless picture's, pixels
  bool fullscreen = false;
  bool stats = false;
  bool help = false;
  bool version = false;
};

// Frames of a headless run: --frames, else --seconds at 60 frames per second, else the
// frame of --at, else 600 (ten seconds).
long HeadlessFrames(const AppOptions& o);
// The frame (counted from 1) whose drawing --at captures: the first that ends at or after
// it; the last frame without --at.
long ScreenshotFrame(const AppOptions& o);

struct CommandLine {
  AppOptions options;
  std::string error;  // empty when the command line is good
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. "--name value" and "--name=value" both work.
// `startScene` is the scene a run starts in without --scene.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& startScene = {});

// The help text for the program called `program`, whose default scene is `startScene`.
std::string UsageText(const std::string& program, const std::string& startScene);

// The text of an --input file: a regular file of at most kMaxInputBytes. Nothing, with `error`
// set ("--input: ..."), for a folder, a device, a larger file or one that cannot be read.
inline constexpr std::size_t kMaxInputBytes = 4u << 20;
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::string& error);

// Makes the data folder when missing and checks that the game can keep files in it. False,
// with `error` set, when it is a file, a device, under a file, or not writable.
bool PrepareDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace eng
