// A trail of fading copies behind a moving sprite: every `Interval` seconds of game time
// it records the poses of the SpriteRenderers on its object and below (as they were at the
// end of the frame before), and the renderer draws the last `TrailSize` of them just behind
// those sprites, the newest at `Alpha` and each older one fainter. Trail size 0, or a disabled component, draws
// nothing. Scene fields: "TrailSize", "Interval", "Alpha", "Tint".
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class SpriteRenderer;

class Afterimage : public Component {
 public:
  int TrailSize = 0;       // number of copies drawn
  float Interval = 0.05f;  // seconds of game time between recorded poses
  float Alpha = 0.5f;      // alpha of the newest copy; copy k of n has Alpha (n - k) / n
  Color Tint{1, 1, 1, 1};  // multiplies the sprite's colour in the copies

  struct Pose {
    Handle<SpriteRenderer> source;  // the sprite the copy is of (sorted just behind it)
    std::string sprite;
    Affine world;
    Vec2 size;  // world units before scaling
    Color color;
    bool flipX = false, flipY = false;
  };
  using Snapshot = std::vector<Pose>;

  ~Afterimage() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  // Every enabled trail on a shown object, in the world's order.
  static const EnabledList<Afterimage>& EnabledTrails();
  // Recorded snapshots, newest first, at most TrailSize of them.
  const std::deque<Snapshot>& Trail() const { return trail_; }
  // The colour of copy `k` (0 newest) of a pose.
  Color CopyColor(const Pose& pose, int k) const;

 private:
  void ClearTrail();
  std::deque<Snapshot> trail_;
  Snapshot previous_;  // the pose of the last frame, not yet in the trail
  bool havePrevious_ = false;
  float sinceLast_ = 0;
};

}  // namespace eng
