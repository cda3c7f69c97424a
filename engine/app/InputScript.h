// Timed input actions read from a file (format: docs/input-format.md) and the engine
// system that plays them: each action happens in the first frame that ends at or after
// its time (unscaled seconds since the start), in file order within a frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

struct InputAction {
  enum class Kind { Jump, Back, Tap, Down, Move, Up, Click, Scene };
  double time = 0;  // seconds since the start, or since the scene of the last Scene line
  Kind kind = Kind::Jump;
  Vec2 point;        // canvas units, for Tap, Down, Move, Up
  std::string path;  // object path, for Click; scene name, for Scene
  int line = 0;      // line in the file, for messages
};

struct InputScript {
  // Sorted by time between Scene lines, file order kept within a time.
  std::vector<InputAction> actions;
  std::string error;                 // "FILE:LINE: what is wrong"; empty when good
  bool Ok() const { return error.empty(); }
};

// `name` is only used in error messages.
InputScript ParseInputScript(const std::string& text, const std::string& name);

// Plays a script: keys and pointer events are queued for the frame (PollInput), clicks on
// objects go to the UI when the frame's input is routed (RouteInput), as a tap at the centre
// of the object's drawn rectangle. A click that a finger could not make (the object missing,
// hidden, off the screen, covered or not taking taps) writes an error line, counts as a
// failure and taps nothing; play goes on. A Scene action waits for a switch to that scene
// after the action before it (for a first action, after Load); the times after it count from
// the scene's first frame.
class InputScriptPlayer : public EngineSystem {
 public:
  void Load(std::vector<InputAction> actions);
  bool Done() const { return next_ >= actions_.size() && clicks_.empty(); }
  // Clicks that could not reach their widget since the last Load.
  int Failures() const { return failures_; }
  // The next action still to happen, or nothing when all have.
  const InputAction* Pending() const { return next_ < actions_.size() ? &actions_[next_] : nullptr; }

  void PollInput() override;
  void RouteInput() override;

 private:
  std::vector<InputAction> actions_;
  size_t next_ = 0;
  std::vector<InputAction> clicks_;  // due this frame, for RouteInput
  int failures_ = 0;
  double base_ = 0;          // unscaled time the current times count from
  int sceneSeen_ = 0;        // the scene when the last action happened (or at Load)
};

}  // namespace eng
