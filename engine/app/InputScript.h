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
  enum class Kind { Jump, Back, Tap, Down, Move, Up, Click };
  double time = 0;  // seconds since the start
  Kind kind = Kind::Jump;
  Vec2 point;        // canvas units, for Tap, Down, Move, Up
  std::string path;  // object path, for Click
  int line = 0;      // line in the file, for messages
};

struct InputScript {
  std::vector<InputAction> actions;  // sorted by time, file order kept within a time
  std::string error;                 // "FILE:LINE: what is wrong"; empty when good
  bool Ok() const { return error.empty(); }
};

// `name` is only used in error messages.
InputScript ParseInputScript(const std::string& text, const std::string& name);

// Plays a script: keys and pointer events are queued for the frame (PollInput), clicks on
// objects go to the UI when the frame's input is routed (RouteInput). A click on an object
// that is missing, hidden or has no reachable widget writes an error line and play goes on.
class InputScriptPlayer : public EngineSystem {
 public:
  void Load(std::vector<InputAction> actions);
  bool Done() const { return next_ >= actions_.size() && clicks_.empty(); }

  void PollInput() override;
  void RouteInput() override;

 private:
  std::vector<InputAction> actions_;
  size_t next_ = 0;
  std::vector<InputAction> clicks_;  // due this frame, for RouteInput
};

}  // namespace eng
