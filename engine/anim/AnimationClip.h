// An animation clip: what one state of an Animator shows over time. Clips are data files
// under assets/anim/ loaded by resource path ("anim/girl/walk"); the format is described
// in docs/animation.md. A parsed clip is immutable and shared by every animator using it.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Value.h"

namespace eng {

// Thrown by ParseClip: where in the document ("tracks[1].keys[0].time") and what is wrong.
struct ClipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class ClipProperty { Sprite, Position, Scale, Alpha, Active };

// Keys of one property of one object. Sprite and Active hold their value until the next key;
// Position, Scale and Alpha are linear between keys. Before the first key the first value
// holds, after the last the last one.
struct ClipTrack {
  std::string path;  // object relative to the animator's ("Body/Wing"); empty: the animator's own
  ClipProperty property = ClipProperty::Sprite;
  bool keepZ = false;  // Position/Scale keys gave x and y only: the depth is left alone
  std::vector<float> times;  // seconds, non-decreasing
  std::vector<Vec3> vectors;  // Position, Scale
  std::vector<float> numbers;  // Alpha
  std::vector<char> flags;  // Active
  std::vector<std::string> sprites;  // Sprite: art resource paths

  // Index of the key in force at clip time `t` (the last one at or before it; 0 before the first).
  size_t StepIndex(float t) const;
  Vec3 VectorAt(float t) const;
  float NumberAt(float t) const;
};

// An operation called by name on every component of the animator's object when the
// playhead passes `time`.
struct ClipEvent {
  float time = 0;  // seconds
  std::string op;
  Value arg;
};

struct AnimationClip {
  std::string name;   // resource path it was loaded from
  float length = 0;   // seconds
  bool loop = false;  // false: the last pose holds once the end is reached
  std::string next;   // non-looping clips: the state entered when the end is reached
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // by time; equal times keep file order
};

// Reads a clip document. Throws ClipError naming the place and the fault.
std::shared_ptr<AnimationClip> ParseClip(const nlohmann::json& doc, std::string name);

// Slack for comparing times summed from float frame times (a frame at 0.1 s shows after
// six frames of 1/60 s even when the sum rounds a little low).
inline constexpr double kClipTimeSlack = 1e-5;

}  // namespace eng
