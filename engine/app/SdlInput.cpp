/*
 * Translates one SDL event per call into either queued input or a signal for the caller.
 * Lifecycle, window and render-reset events queue nothing and are answered through the return
 * value; keys, mouse and fingers go to Input and return None. Mouse and finger positions pass
 * through the same lambda, which maps window units to canvas units, so both arrive in one form.
 * The only state kept between calls is whether the left button is held.
 */
#include "engine/app/SdlInput.h"

#include "engine/core/Input.h"
#include "engine/render/Letterbox.h"

namespace eng {

AppSignal SdlInput::Handle(const SDL_Event& e, Vec2 windowSize) {
  auto pointer = [&](PointerPhase phase, Vec2 window) {
    Input::QueuePointer({phase, WindowToCanvas(window, windowSize, CanvasSizeFor(windowSize))});
  };
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return AppSignal::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return AppSignal::Background;
    case SDL_APP_DIDENTERFOREGROUND:
      return AppSignal::Foreground;
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET:
      return AppSignal::TexturesLost;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        return AppSignal::Background;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        return AppSignal::Foreground;
      return AppSignal::None;
    case SDL_KEYDOWN:
      // A held key makes SDL send repeated key-down events; dropping them lets one press queue one
      // key.
      if (e.key.repeat) return AppSignal::None;
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          Input::PressKey(Key::Back);
          break;
        case SDLK_SPACE:
        case SDLK_UP:
          Input::PressKey(Key::Jump);
          break;
        default:
          break;
      }
      return AppSignal::None;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return AppSignal::None;
      mouseHeld_ = true;
      pointer(PointerPhase::Down, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return AppSignal::None;
    case SDL_MOUSEMOTION:
      // Motion with no button held is hovering, which a finger cannot do, so the mouse queues Move
      // only between its Down and its Up.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return AppSignal::None;
      pointer(PointerPhase::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      return AppSignal::None;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press that was queued here, so the mouse never queues an Up
      // without a Down.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        return AppSignal::None;
      mouseHeld_ = false;
      pointer(PointerPhase::Up, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      return AppSignal::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      // In a window 800 units wide, a finger x of 0.25 has become 200 here, the same units the
      // mouse reports.
      pointer(e.type == SDL_FINGERDOWN ? PointerPhase::Down
              : e.type == SDL_FINGERUP ? PointerPhase::Up
                                       : PointerPhase::Move,
              at);
      return AppSignal::None;
    }
    default:
      return AppSignal::None;
  }
}

}  // namespace eng
