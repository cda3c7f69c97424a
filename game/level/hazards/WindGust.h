// Wind in gusts over a stretch of the level (the object's box, a trigger area the map sizes).
// From the moment she enters, it keeps its own beat: `Calm_Time` of calm, the last
// `Warn_Time` of it a rising breeze (streaks and leaves pick up: the tell), then `Gust_Time`
// of gust that pushes against her: her speed cap drops by `Push`, on the ground and in the
// air, so a jump taken in a gust carries her less far. A banana's boost beats it: while her
// boost lasts the gust leaves her speed alone. Every entry starts the beat again, so a retry
// meets the wind as the first try did.
//
// Its children named "Streak..." and "Leaf..." are the wind made visible: they are carried
// round her view, streaks fast and only in the breeze and the gust, leaves tumbling slowly
// in the calm and fast in the gust.
//
// Scene fields: "Push" (units/s off her speed cap), "Calm_Time", "Warn_Time", "Gust_Time" (s).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class PlayerControl;
namespace eng {
class SpriteRenderer;
}

class WindGust : public eng::Component {
 public:
  enum class Phase { Still, Calm, Warning, Gust };

  float Push = 1.2f;
  float Calm_Time = 1.6f;
  float Warn_Time = 0.6f;
  float Gust_Time = 2.0f;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;

  // Still while she is outside the area.
  Phase State() const;
  // 0 in the still and the calm, rising through the warning to 1 in the gust.
  float Strength() const;

 private:
  PlayerControl* Girl() const;
  bool Inside(const PlayerControl& girl) const;
  void Release();

  struct Mote {
    eng::Handle<eng::GameObject> obj;
    eng::SpriteRenderer* sprite = nullptr;
    bool leaf = false;
    float x = 0, y = 0;  // world x (an offset from her until first placed), height share
    bool placed = false;
    float seed = 0;
  };
  std::vector<Mote> motes_;
  bool inside_ = false;
  bool lowered_ = false;  // her speed cap is ours to give back
  float clock_ = 0;       // seconds since she entered
  float shownGust_ = 0;   // the strength the streaks and leaves show, easing after Strength()
  float presence_ = 0;    // how far the motes have faded in: 1 inside the area
  mutable eng::Handle<eng::GameObject> girl_;
};
