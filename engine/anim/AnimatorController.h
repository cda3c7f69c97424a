// The states an Animator can play: a name, the clip it shows and a playback speed. States
// come from a controller file ("anim/girl" is assets/anim/girl.controller.json), from the
// Animator's "States" field in the scene, or both (docs/animation.md).
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Registry.h"

namespace eng {

struct AnimatorState {
  AnimatorState() = default;
  AnimatorState(std::string name_, std::string clip_ = {}, float speed_ = 1, std::string next_ = {})
      : name(std::move(name_)), clip(std::move(clip_)), speed(speed_), next(std::move(next_)) {}

  std::string name;   // what Play() and CurrentStateName() use: "Idle", "Walk"
  std::string clip;   // clip resource path ("anim/girl/walk"); empty: a state that shows nothing
  float speed = 1;    // multiplies the animator's speed; 0 or less holds the playhead
  std::string next;   // replaces the clip's own "next" (state entered when the clip ends)
};

struct ControllerData {
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
};

// {"name": "Idle", "clip": "anim/girl/idle", "speed": 1, "next": "Walk"}; only "name" is
// required. Throws FieldError (the scene loader adds file, object and field).
void ReadField(const nlohmann::json& j, AnimatorState& out, LoadContext& ctx);

// {"default": "Idle", "states": [state, ...]}. Throws FieldError.
std::shared_ptr<ControllerData> ParseController(const nlohmann::json& doc);

}  // namespace eng
