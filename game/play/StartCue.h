// The cue that tells a player when the run starts: "Ready..." while the girl stands at the
// start (or at a checkpoint after a retry, or where a fall put her back), "Go!" for a moment
// once she runs. It only reads the play director's state and whether the girl is held, so it
// needs no call from the start sequence.
//
// Scene fields: "_Text" (the cue's text), "_Panel" (the object shown behind it, shown and
// hidden with the cue), "Ready_Text", "Go_Text", "Go_Time".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class StartCue : public eng::Component {
 public:
  eng::Handle<eng::Text> _Text;
  eng::Handle<eng::GameObject> _Panel;
  std::string Ready_Text = "Ready...";
  std::string Go_Text = "Go!";
  float Go_Time = 0.8f;  // seconds "Go!" stays after she starts running

  void Start() override;
  void Update() override;

  // What the cue shows now: "", Ready_Text or Go_Text.
  const std::string& Showing() const { return showing_; }

 private:
  void Show(const std::string& text);
  enum class Phase { Ready, Go, Done } phase_ = Phase::Ready;
  float goLeft_ = 0;
  std::string showing_;
};
