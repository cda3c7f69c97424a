#include "engine/render/Afterimage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void Afterimage::LateUpdate() {
  const size_t keep = static_cast<size_t>(std::max(0, TrailSize));
  if (keep == 0) {
    trail_.clear();
    sinceLast_ = 0;
    return;
  }
  sinceLast_ += Time::Delta();
  // The first pose is taken at once so a trail switched on shows from the next frame.
  if (trail_.empty() || sinceLast_ + 1e-6f >= Interval) {
    sinceLast_ = 0;
    Snapshot shot;
    for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>()) {
      if (!s->Enabled() || s->Sprite().empty()) continue;
      shot.push_back({Handle<SpriteRenderer>(s), s->Sprite(), s->transform().LocalToWorld(), s->Size(),
                      s->GetColor(), s->FlipX(), s->FlipY()});
    }
    trail_.push_front(std::move(shot));
  }
  while (trail_.size() > keep) trail_.pop_back();
}

void Afterimage::OnDisable() {
  trail_.clear();
  sinceLast_ = 0;
}

Color Afterimage::CopyColor(const Pose& pose, int k) const {
  const int n = std::max(1, TrailSize);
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
