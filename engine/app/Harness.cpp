/*
 * Boots an Engine on a data folder and drives it with a fixed frame time. The constructor copies
 * the process-wide identity into the engine's config, so SetIdentity affects only harnesses built
 * after it. The press helpers just hand a key to Input; a step has to follow.
 */
#include "engine/app/Harness.h"

#include <atomic>
#include <unistd.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace eng {
namespace fs = std::filesystem;

fs::path Harness::DefaultGeneratedAssets() {
#ifdef HARNESS_GENERATED_ASSETS
  return HARNESS_GENERATED_ASSETS;
#else
  return {};
#endif
}

fs::path Harness::DefaultAssets() {
#ifdef HARNESS_ASSETS
  return HARNESS_ASSETS;
#else
  return "assets";
#endif
}

namespace {
Harness::Identity& CurrentIdentity() {
  static Harness::Identity identity;
  return identity;
}
}  // namespace

void Harness::SetIdentity(Identity identity) { CurrentIdentity() = std::move(identity); }

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options o) : frameTime_(o.frameTime) {
  if (o.dataDir.empty()) {
    static std::atomic<int> counter{0};
    dataDir_ = fs::temp_directory_path() /
               ("harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder of this name may be left from an earlier process.
    fs::remove_all(dataDir_);
    ownsDataDir_ = true;
  } else {
    dataDir_ = o.dataDir;
  }
  Log::ClearCapture();
  Engine::Config config;
  config.assetsDir = o.assetsDir.empty() ? DefaultAssets() : o.assetsDir;
  // The default applies only when both folders are unset; with just assetsDir given, the generated
  // folder stays empty.
  config.generatedAssetsDir = o.assetsDir.empty() && o.generatedAssetsDir.empty() ? DefaultGeneratedAssets()
                                                                                   : o.generatedAssetsDir;
  config.dataDir = dataDir_;
  config.seed = o.seed;
  config.echoLog = o.echoLog;
  config.version = CurrentIdentity().version;
  config.packageId = CurrentIdentity().packageId;
  config.logFile = CurrentIdentity().logFile;
  engine_ = std::make_unique<Engine>(config);
}

Harness::~Harness() {
  // The engine goes first, while its data folder still exists. The error code keeps remove_all
  // from throwing out of the destructor.
  engine_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void Harness::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(frameTime_);
}

void Harness::StepSeconds(float seconds) {
  // The 1e-6 absorbs rounding, so 0.5 s at 1/60 s takes 30 frames, not 31.
  const double end = engine_->GetTime().unscaledNow + seconds - 1e-6;
  while (engine_->GetTime().unscaledNow < end) engine_->Frame(frameTime_);
}

void Harness::PressBack() { Input::PressKey(Key::Back); }
void Harness::PressJump() { Input::PressKey(Key::Jump); }

bool Harness::LoadScene(std::string_view name) { return engine_->Scenes().LoadNow(name); }

}  // namespace eng
