// Input of one frame, whatever its source (SDL events, an input file, a test): the keys
// the game asks about and finger presses in canvas coordinates (1600 x 900, y down).
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key { Back, Jump };

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 canvas;  // canvas units, origin top-left
};

class Input {
 public:
  // True during the frame in which the key went down.
  static bool KeyDown(Key key);
  static bool BackKeyDown() { return KeyDown(Key::Back); }
  // Events of this frame, in order.
  static const std::vector<PointerEvent>& Pointer();

  // Queues input for the next frame.
  static void PressKey(Key key);
  static void QueuePointer(PointerEvent e);
  // Moves queued input into the current frame; called by the main loop before Update.
  static void BeginFrame();
  static void Reset();
};

}  // namespace eng
