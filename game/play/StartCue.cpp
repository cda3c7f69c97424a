/*
 * Polls the director on every update and steps a small state machine from Ready through Go to
 * Done; a new hold sends it back to Ready from either later phase. Each change of phase hands its
 * text to Show, the one place here that touches the text and panel objects.
 */
#include "game/play/StartCue.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(StartCue) {
  r.Field("_Text", &StartCue::_Text);
  r.Field("_Panel", &StartCue::_Panel);
  r.Field("Ready_Text", &StartCue::Ready_Text);
  r.Field("Go_Text", &StartCue::Go_Text);
  r.Field("Go_Time", &StartCue::Go_Time);
}

void StartCue::Show(const std::string& text) {
  // Update asks for the same text on many frames in a row; only a change gets past this line.
  if (showing_ == text) return;
  showing_ = text;
  if (eng::Text* t = _Text.Get()) {
    t->SetText(text);
    t->gameObject().SetActive(!text.empty());
  }
  if (eng::GameObject* panel = _Panel.Get()) panel->SetActive(!text.empty());
}

void StartCue::Start() { Update(); }

void StartCue::Update() {
  const Play_Manager* director = Play_Manager::In();
  // Without a director the state is empty, which ends the cue from Ready or Go.
  const std::string state = director ? director->STATE : std::string();
  // Put back after a fall, she stands a moment before running on: the same cue as the start.
  const PlayerControl* girl = director ? director->Ctrl() : nullptr;
  const bool held = state == "Playing" && girl && girl->Held();
  switch (phase_) {
    case Phase::Ready:
      if (state == "Ready" || held) {
        Show(Ready_Text);
      } else if (state == "Playing") {
        phase_ = Phase::Go;
        // Counted down from the next update on, so a long frame now does not shorten it.
        goLeft_ = Go_Time;
        Show(Go_Text);
      } else {
        phase_ = Phase::Done;
        Show("");
      }
      break;
    case Phase::Go:
      goLeft_ -= eng::Time::Delta();
      if (held) {
        phase_ = Phase::Ready;
        Show(Ready_Text);
      } else if (goLeft_ <= 0 || state != "Playing") {
        // Paused, knocked down or cleared meanwhile: the cue is in the way.
        phase_ = Phase::Done;
        Show("");
      }
      break;
    case Phase::Done:
      if (held) {
        phase_ = Phase::Ready;
        Show(Ready_Text);
      }
      break;
  }
}
