// SDL events to engine input: Escape, Backspace and the Android back key are the back key;
// Space and the Up arrow are the jump key; the left mouse button and touches are one
// finger stream in canvas units. Touches also arrive as synthetic mouse events
// (SDL_TOUCH_MOUSEID); those are dropped so that a tap counts once.
#pragma once

#include <SDL.h>

#include "engine/core/Math.h"

namespace eng {

// What an event asks of the main loop besides the input it queued.
enum class AppSignal { None, Quit, Background, Foreground, TexturesLost };

class SdlInput {
 public:
  // Queues the event's input for the next frame. `windowSize` is the window's size in the
  // units of mouse coordinates (SDL_GetWindowSize).
  AppSignal Handle(const SDL_Event& e, Vec2 windowSize);

 private:
  bool mouseHeld_ = false;
};

}  // namespace eng
