// A badge at the edge of the view that stands for a boss, or a part of one, while it is out
// of sight: the close view keeps the girl large on a phone, and the badge keeps what is about
// to come at her readable. It sits at the side the target is on, at the target's height
// (kept inside the view), points at it, and throbs while the target plays its tell.
//
// Scene fields: "_Target" (the object it stands for), "Reach" (how far the target's picture
// reaches from its origin: the badge shows once all of it is out of view), "Margin" (the
// badge's distance from the edge), "Alarm_State" (the target's animation state that is its
// tell; none: it never throbs), "Range" (beyond this far past the edge it is not coming yet:
// no badge), "Lift" (the badge's height above the target's), "While" (routine names: the
// badge shows only while one of them runs on the target; none: always), "Above" (a target
// above the view shows too, its badge under the HUD: "Up_Sprite", pointing up). The badge is the
// SpriteRenderer on this object.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BossMark : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float Reach = 1.5f;
  float Margin = 1.0f;
  std::string Alarm_State;
  float Range = 25;
  float Lift = 0;
  std::vector<std::string> While;
  bool Above = false;
  std::string Up_Sprite;  // the badge's picture above the view (its own, pointing up)

  void LateUpdate() override;

  // Whether the badge is showing, for tests.
  bool Showing() const { return showing_; }

 private:
  bool showing_ = false;
  bool seen_ = false;
  std::string side_sprite_;
  float lastOffLeft_ = 0;  // how far the target was behind the view's left edge a frame ago
};
