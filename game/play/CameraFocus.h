// The point the level's follow camera looks at, in place of the girl herself. It runs with
// her along x, but holds the height of the last ground she stood on: an ordinary jump does
// not bob the view, a fall into a pit leaves the view on the ground she fell from (so the
// pit's bottom edge shows and she drops out of sight), and she lands where the player has
// been seeing. Only when she climbs more than `Rise` above that ground (a bounce block, a
// trash can, a second jump from a step) does the point rise with her, `Rise` below her, so
// she and, for as long as the view holds it, the ground both stay in view.
//
// Scene fields: "_Target" (the girl, with PlayerControl), "Rise" (world units), "Stand" (her
// centre's height above her feet).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CameraFocus : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float Rise = 6.3f;
  float Stand = 1.08f;

  void Start() override;
  void LateUpdate() override;

  // World y of the ground she last stood on.
  float GroundY() const { return groundY_; }

 private:
  void Place(bool snap);
  float groundY_ = 0;
  bool known_ = false;
};
