// Advances every Animator and ParticleBurst once per frame, in the engine's Animate phase
// (after routines resume, before LateUpdate), and keeps the clips and controller files
// loaded so far. One exists per engine, made on first use.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/WorldQuads.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace eng {

class Animator;
class ParticleBurst;

// Which clock drives an animator or a particle burst.
enum class AnimUpdateMode {
  Normal,        // game time: stands still while the time scale is 0
  UnscaledTime,  // real frame time: keeps going in a paused game (menus, popups)
};

class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The running engine's instance.
  static AnimationSystem& Get();

  void Animate(float dt, float unscaledDt) override;

  // Components join once, when they first wake; they leave by being destroyed.
  void Track(Animator& animator);
  void Track(ParticleBurst& burst);

  // The clip at a resource path ("anim/girl/walk"), parsed once for the engine's life.
  // nullptr for an empty path, and for a missing or bad file, which is reported with one
  // error line the first time it is asked for.
  std::shared_ptr<const AnimationClip> Clip(const std::string& path);
  // Controller file "<path>.controller.json"; same rules as Clip.
  std::shared_ptr<const ControllerData> Controller(const std::string& path);

  // Live particles of visible bursts as quads (what WorldQuads::Collect returns).
  void CollectQuads(std::vector<WorldQuad>& out) const;

 private:
  std::vector<Handle<Animator>> animators_;
  std::vector<Handle<ParticleBurst>> bursts_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const ControllerData>> controllers_;
};

}  // namespace eng
