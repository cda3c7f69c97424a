/*
 * Receives the clips' events through its reflected operations and turns them into a state note, a
 * sound or the controller's End_Opening; with no controller or sound manager to take it, an event
 * does nothing.
 */
#include "game/bosses/BossFinish_Window.h"

#include "engine/reflect/Reflect.h"
#include "game/bosses/BossFinish_Manager.h"
#include "game/foundation/Sound_Manager.h"

GL_REFLECT(BossFinish_Window) {
  r.Field("_BossFinish", &BossFinish_Window::_BossFinish);
  r.Op("Ready_Kick", &BossFinish_Window::Ready_Kick);
  r.Op("Sound_Light", &BossFinish_Window::Sound_Light);
  r.Op("End_Opening", &BossFinish_Window::End_Opening);
}

void BossFinish_Window::Ready_Kick() {
  if (_BossFinish) _BossFinish->STATE = "Kick_Ready";
}

void BossFinish_Window::Sound_Light() {
  if (Sound_Manager* s = Sound_Manager::In()) s->Play("Light");
}

void BossFinish_Window::End_Opening() {
  if (_BossFinish) _BossFinish->End_Opening();
}
