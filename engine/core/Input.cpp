/*
 * Double-buffers input: presses and pointer events gather in a queue until BeginFrame makes them
 * current, so a key press lasts one frame unless it is queued again.
 */
#include "engine/core/Input.h"

#include <array>

namespace eng {
namespace {
struct InputState {
  // Indexed by the Key value, so adding a Key means enlarging both arrays.
  std::array<bool, 2> down{};
  std::array<bool, 2> queued{};
  std::vector<PointerEvent> pointer, pointerQueued;
};
InputState& S() {
  static InputState s;
  return s;
}
}  // namespace

bool Input::KeyDown(Key key) { return S().down[static_cast<size_t>(key)]; }
const std::vector<PointerEvent>& Input::Pointer() { return S().pointer; }
void Input::PressKey(Key key) { S().queued[static_cast<size_t>(key)] = true; }
void Input::QueuePointer(PointerEvent e) { S().pointerQueued.push_back(e); }

void Input::BeginFrame() {
  InputState& s = S();
  s.down = s.queued;
  s.queued = {};
  // The old vector becomes the new queue, so its memory is reused once cleared.
  s.pointer.swap(s.pointerQueued);
  s.pointerQueued.clear();
}

void Input::Reset() { S() = InputState{}; }

}  // namespace eng
