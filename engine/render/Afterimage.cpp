/*
 * Records where a moving sprite has been, for drawing fading copies. LateUpdate stores this
 * frame's poses in previous_ and, once Interval has passed, first moves the older set to the front
 * of trail_. Enabled trails are kept in one static list, through which they can be found.
 */
#include "engine/render/Afterimage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
EnabledList<Afterimage>& Trails() {
  static EnabledList<Afterimage> list;
  return list;
}
}  // namespace

const EnabledList<Afterimage>& Afterimage::EnabledTrails() { return Trails(); }
void Afterimage::OnEnable() { Trails().Add(this); }
// OnDisable may already have removed this trail, so Remove has to accept an absent entry.
Afterimage::~Afterimage() { Trails().Remove(this); }

void Afterimage::LateUpdate() {
  const size_t keep = static_cast<size_t>(std::max(0, TrailSize));
  if (keep == 0) {
    ClearTrail();
    return;
  }
  // Copies show where the sprite was before this frame: this frame's pose joins the trail
  // on the next one, so the newest copy never hides under the sprite itself.
  sinceLast_ += Time::Delta();
  // The first copy does not wait for Interval. The small addend absorbs rounding in the summed
  // frame times.
  if (havePrevious_ && (trail_.empty() || sinceLast_ + 1e-6f >= Interval)) {
    sinceLast_ = 0;
    trail_.push_front(std::move(previous_));
  }
  previous_.clear();
  for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>()) {
    if (!s->Enabled() || s->Sprite().empty()) continue;
    previous_.push_back({Handle<SpriteRenderer>(s), s->Sprite(), s->transform().LocalToWorld(), s->Size(),
                         s->GetColor(), s->FlipX(), s->FlipY()});
  }
  // True even when no sprite was visible; an empty snapshot then still takes its place in the
  // trail.
  havePrevious_ = true;
  while (trail_.size() > keep) trail_.pop_back();
}

void Afterimage::OnDisable() {
  Trails().Remove(this);
  ClearTrail();
}

void Afterimage::ClearTrail() {
  trail_.clear();
  previous_.clear();
  havePrevious_ = false;
  sinceLast_ = 0;
}

Color Afterimage::CopyColor(const Pose& pose, int k) const {
  const int n = std::max(1, TrailSize);
  // With TrailSize 4 and Alpha 0.5, copy 0 gets 0.5 and copy 3 gets 0.125.
  const float fade = Alpha * static_cast<float>(n - k) / static_cast<float>(n);
  return {pose.color.r * Tint.r, pose.color.g * Tint.g, pose.color.b * Tint.b,
          std::clamp(pose.color.a * Tint.a * fade, 0.0f, 1.0f)};
}

GL_REFLECT(Afterimage) {
  r.Field("TrailSize", &Afterimage::TrailSize);
  r.Field("Interval", &Afterimage::Interval);
  r.Field("Alpha", &Afterimage::Alpha);
  r.Field("Tint", &Afterimage::Tint);
}

}  // namespace eng
