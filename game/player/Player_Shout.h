// The shout area: whatever enters is handed to the play director, which decides by tag.
//
// The shout is short: every jump she makes lets it out for `Active_Time` seconds, then it
// rests for `Cool_Time` before the next jump can shout again. So an enemy she runs into
// without jumping touches her, and a jump beside one defeats it. While it is out, the
// ring child ("Ring", a sprite) grows from her and fades, so the player sees its reach.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

class Player_Shout : public eng::Component {
 public:
  float Active_Time = 0.4f;  // seconds the area is out after a jump
  float Cool_Time = 0.3f;    // seconds after that before another jump shouts

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

  // Lets the shout out, unless it is out already or resting; true when it was let out.
  bool Shout();
  bool IsOut() const { return out_ > 0; }

 private:
  void SetOut(bool on);
  float out_ = 0;   // seconds left out
  float rest_ = 0;  // seconds left resting
};
