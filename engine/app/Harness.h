// Headless boot for tests and tools: an engine with a temporary data folder, a fixed frame
// time, and helpers to step time, press keys and read the log.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

class Harness {
 public:
  struct Options {
    std::filesystem::path assetsDir;  // empty: the source tree's assets folder
    std::filesystem::path generatedAssetsDir;  // empty: the build's generated assets
    std::filesystem::path dataDir;    // empty: a new temporary folder, removed at the end
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 12345;
    bool echoLog = false;
  };
  // What every harness engine says of the game: its version, package id and log file name.
  // A test program sets it once in its setup; unset, they are empty (no log file).
  struct Identity {
    std::string version, packageId, logFile;
  };
  static void SetIdentity(Identity identity);

  Harness();
  explicit Harness(Options options);
  ~Harness();

  Engine& engine() { return *engine_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of real (unscaled) time have passed.
  void StepSeconds(float seconds);
  // Steps until the predicate holds or `maxSeconds` pass; returns whether it held.
  template <class F>
  bool StepUntil(F&& done, float maxSeconds = 30) {
    const int frames = static_cast<int>(maxSeconds / frameTime_) + 1;
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      StepFrames(1);
    }
    return done();
  }
  // The key counts as pressed during the next frame.
  void PressBack();
  void PressJump();
  bool LoadScene(std::string_view name);
  float FrameTime() const { return frameTime_; }
  static std::filesystem::path DefaultAssets();
  static std::filesystem::path DefaultGeneratedAssets();

 private:
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  float frameTime_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace eng
