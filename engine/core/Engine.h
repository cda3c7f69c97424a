// The engine instance: the world of objects, scenes, routines, tweens, time and the
// systems (physics, animation, drawing, audio) that media modules plug in. One exists at
// a time; game code reaches it through the free functions of Api.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace eng {

class World;
class SceneManager;
class Scheduler;
class TweenManager;

// A module hooked into the frame. Every call is optional; order of registration is kept.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // One physics step of `dt` seconds, after every FixedUpdate of that step.
  virtual void FixedStep(float /*dt*/) {}
  // Before Update: read the platform's input.
  virtual void PollInput() {}
  // After the frame's input is in place (Input::BeginFrame), before Update: hand it to
  // whatever routes it (the UI delivers presses and clicks here).
  virtual void RouteInput() {}
  // After routines resume, before LateUpdate (animation controllers advance here).
  virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
  // After LateUpdate.
  virtual void Draw() {}
  // The active scene's objects were destroyed; drop what referred to them.
  virtual void SceneUnloaded() {}
};

// Platform facts and requests that game code may make; the application fills them.
struct Platform {
  std::string version;    // the game's, from Engine::Config
  std::string packageId;  // the game's, from Engine::Config
  std::filesystem::path dataDir;
  Vec2 screenSize{1600, 900};
  int targetFrameRate = 60;
  bool neverSleep = false;
  std::string orientation = "Landscape";
  std::function<void()> vibrate;
  // Writes the current frame to a PNG; false when there is no renderer.
  std::function<bool(const std::filesystem::path&)> captureScreen;
  int vibrations = 0;
  int screenshots = 0;
};

class Engine {
 public:
  struct Config {
    std::filesystem::path assetsDir = "assets";
    // Folder of assets the build generates (sounds); searched after assetsDir.
    std::filesystem::path generatedAssetsDir;
    std::filesystem::path dataDir;
    std::uint32_t seed = 12345;
    bool headless = true;
    bool echoLog = true;
    std::string version;    // the game's version and package id, for game code to read
    std::string packageId;
    std::string logFile;    // file name in dataDir; empty: no log file
  };

  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One whole frame of `frameSeconds` of real time (clamped at 1/3 s).
  void Frame(float frameSeconds);
  // Calls OnApplicationQuit everywhere, then destroys every object.
  void Shutdown();
  // True from the start of Shutdown: nothing new should be created then.
  bool ShuttingDown() const { return shutDown_; }
  // Distinguishes engines made one after another in one process (tests).
  std::uint64_t InstanceId() const { return instanceId_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  // The engine's own instance of a system type, made (and hooked in) on first use; it
  // lives as long as the engine. Modules reach theirs this way: System<PhysicsWorld>().
  template <class S>
  S& System() {
    for (auto& s : owned_)
      if (auto* p = dynamic_cast<S*>(s.get())) return *p;
    auto made = std::make_unique<S>();
    S& ref = *made;
    owned_.push_back(std::move(made));
    AddSystem(&ref);
    return ref;
  }
  template <class S>
  S* FindSystem() {
    for (auto& s : owned_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }

  void NotifySceneUnloaded() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloaded();
  }

  World& GetWorld() { return *world_; }
  SceneManager& Scenes() { return *scenes_; }
  Scheduler& Routines() { return *routines_; }
  TweenManager& Tweens() { return *tweens_; }
  Platform& GetPlatform() { return platform_; }
  const Config& GetConfig() const { return config_; }
  TimeState& GetTime() { return time_; }
  double StartWallClock() const { return startWall_; }

 private:
  Config config_;
  Platform platform_;
  TimeState time_;
  std::unique_ptr<Scheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<EngineSystem*> systems_;
  std::vector<std::unique_ptr<EngineSystem>> owned_;
  double accumulator_ = 0;
  int stepsScene_ = 0;  // the scene the accumulator's phase belongs to
  double startWall_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  std::uint64_t instanceId_ = 0;
};

}  // namespace eng
