/*
 * Builds the engine's services, carries the world through one frame at a time and takes it all
 * down again. A frame settles scene changes and the clock first, then goes through starts, physics
 * steps, input, updates, tweens, routines, late updates and drawing, and removes destroyed objects
 * last. The time functions read the state of the one current engine, so they need a live instance.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"

namespace eng {
namespace {
Engine* g_current = nullptr;

double WallSeconds() {
  using namespace std::chrono;
  // A steady clock does not jump when the system time is changed, but its origin is arbitrary:
  // only differences between two readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(Config config) : config_(std::move(config)) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  static std::uint64_t instances = 0;
  instanceId_ = ++instances;
  startWall_ = WallSeconds();
  Log::SetEcho(config_.echoLog);
  if (config_.generatedAssetsDir.empty()) {
    Resources::SetRoot(config_.assetsDir);
  } else {
    Resources::SetRoots({config_.assetsDir, config_.generatedAssetsDir});
  }
  Random::Seed(config_.seed);
  Input::Reset();
  platform_.dataDir = config_.dataDir;
  platform_.version = config_.version;
  platform_.packageId = config_.packageId;
  if (!platform_.dataDir.empty()) {
    // A folder that cannot be made does not stop the engine; it then runs without a log file.
    std::error_code ec;
    std::filesystem::create_directories(platform_.dataDir, ec);
    if (!ec && !config_.logFile.empty()) Log::OpenFile((platform_.dataDir / config_.logFile).string());
  }
  routines_ = std::make_unique<Scheduler>();
  tweens_ = std::make_unique<TweenManager>();
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  // The services must still exist here, since Shutdown calls into them. The current-engine pointer
  // is cleared last, so Current() keeps working while they are destroyed.
  Shutdown();
  systems_.clear();
  owned_.clear();
  scenes_.reset();
  world_.reset();
  tweens_.reset();
  routines_.reset();
  Log::OpenFile("");
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Frame(float frameSeconds) {
  scenes_->ProcessPending();

  // A long stall is cut to 1/3 s, which bounds the physics steps that follow: at scale 1 and a
  // step of 0.02 s, 16 or 17 of them.
  const float unscaled = std::clamp(frameSeconds, 0.0f, 1.0f / 3.0f);
  ++time_.frame;
  time_.unscaledDelta = unscaled;
  time_.delta = unscaled * time_.scale;
  time_.now += time_.delta;
  time_.unscaledNow += unscaled;

  world_->RunStarts();

  // A new scene starts its physics steps in phase with its first frame, as it would at the
  // start of the game: a level then plays the same whenever it is entered, and a recorded
  // clear replays from the menu as it was recorded.
  if (scenes_->ActiveId() != stepsScene_) {
    stepsScene_ = scenes_->ActiveId();
    accumulator_ = 0;
  }

  // Systems are walked by index: one may be made on first use while the list is walked
  // (an animated effect spawned from a contact handler inside a physics step).
  accumulator_ += time_.delta;
  const double step = time_.fixedDelta;
  // A 0.05 s frame with a 0.02 s step runs two steps and carries 0.01 s over. The small tolerance
  // runs a step whose sum fell a hair short through rounding; that can leave the remainder just
  // below zero, hence the reset after the loop.
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    // While this is set, Time::Delta gives the fixed step instead of the frame's delta.
    time_.inFixedStep = true;
    world_->RunFixedUpdates();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDelta);
    time_.fixedNow += step;
    time_.inFixedStep = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;

  // Polling must come before BeginFrame, which makes queued input current, and routing after it;
  // otherwise input would arrive a frame late.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
  Input::BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RouteInput();
  world_->RunUpdates();

  tweens_->Advance(time_.delta, unscaled);
  routines_->ResumeTimed();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(time_.delta, unscaled);
  world_->RunLateUpdates();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Draw();
  routines_->ResumeEndOfFrame();
  world_->FlushDestroyed();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  world_->CallApplicationQuit();
  routines_->StopEverything();
  world_->DestroyAll();
  tweens_->Clear();
  // Stops again what teardown hooks may have started while the objects were destroyed.
  routines_->StopEverything();
}

// ---- Time ----

float Time::Delta() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::UnscaledDelta() { return State().unscaledDelta; }
float Time::Scale() { return State().scale; }
// Frame reads the scale at its start, so a change shows from the next frame. At 0 game time and
// physics steps stand still while unscaled time runs on.
void Time::SetScale(float scale) { State().scale = std::max(0.0f, scale); }
float Time::FixedDelta() { return State().fixedDelta; }
double Time::Now() { return State().now; }
double Time::UnscaledNow() { return State().unscaledNow; }
double Time::Realtime() { return WallSeconds() - Engine::Current().StartWallClock(); }
std::uint64_t Time::Frame() { return State().frame; }
TimeState& Time::State() { return Engine::Current().GetTime(); }

}  // namespace eng
