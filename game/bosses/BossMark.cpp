/*
 * Decides afresh each frame whether the badge is drawn, and where. LateUpdate compares the
 * target's world position with the camera's visible rectangle at the badge's own depth, picks a
 * side or the top, then places and shows the badge or hides it. Two things carry over between
 * frames: the last distance past the left edge, which tells approach from retreat, and the badge's
 * side picture, put back after the upward one.
 */
#include "game/bosses/BossMark.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

GL_REFLECT(BossMark) {
  r.Field("_Target", &BossMark::_Target);
  r.Field("Reach", &BossMark::Reach);
  r.Field("Margin", &BossMark::Margin);
  r.Field("Alarm_State", &BossMark::Alarm_State);
  r.Field("Range", &BossMark::Range);
  r.Field("Lift", &BossMark::Lift);
  r.Field("While", &BossMark::While);
  r.Field("Above", &BossMark::Above);
  r.Field("Up_Sprite", &BossMark::Up_Sprite);
}

namespace {
// An empty list lets the target through. Otherwise one match is enough: a single listed routine,
// running on any component of the target.
bool Running(const eng::GameObject& target, const std::vector<std::string>& names) {
  if (names.empty()) return true;
  for (const eng::Component* c : target.GetComponents<eng::Component>())
    for (const std::string& n : names)
      if (c->IsRoutineRunning(n)) return true;
  return false;
}
}  // namespace

void BossMark::LateUpdate() {
  auto* badge = gameObject().GetComponent<eng::SpriteRenderer>();
  eng::Camera* cam = eng::Camera::Main();
  showing_ = false;
  if (badge && cam && _Target && _Target->ActiveInHierarchy() && Running(*_Target, While)) {
    const eng::Vec2 screen = eng::Engine::Current().GetPlatform().screenSize;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const eng::Vec3 c = cam->Position();
    const eng::Vec3 z = transform().Position();
    const eng::Vec2 half = cam->HalfExtentsAt(z.z, aspect);
    const eng::Vec3 t = _Target->transform().Position();
    const float right = c.x + half.x, left = c.x - half.x;
    const float offLeft = left - t.x;
    // Behind the view the target must be gaining: 9 units past the left edge last frame and 8.5
    // now is closing. The first reading has nothing to compare with, so it counts as not closing.
    const bool closing = seen_ && offLeft < lastOffLeft_;
    seen_ = true;
    lastOffLeft_ = offLeft;
    // Distances run from the target's near side. With Reach 1.5, Range 25 and the right edge at
    // 20, a target at x 30 is 8.5 past the edge and gets a badge; at 46.5 it gets none.
    const int side = t.x - Reach > right ? (t.x - Reach - right < Range ? 1 : 0)
                     : t.x + Reach < left ? (offLeft - Reach < Range && closing ? -1 : 0) : 0;
    float pulse = 1;
    if (!Alarm_State.empty())
      if (auto* anim = _Target->GetComponent<eng::Animator>(); anim && anim->IsInState(Alarm_State))
        pulse = 1.0f + 0.2f * static_cast<float>(std::fabs(std::sin(eng::Time::Now() * 10.0)));
    const float size = 0.6f;
    const float top = c.y + half.y;
    if (side != 0 && t.y < top + Reach && t.y > c.y - half.y - Reach) {
      showing_ = true;
      const float y = std::clamp(t.y + Lift, c.y - half.y + Margin + size, top - 2.2f * Margin - size);
      transform().SetPosition({side > 0 ? right - Margin : left + Margin, y, z.z});
      if (side_sprite_.empty()) side_sprite_ = badge->Sprite();
      badge->SetSprite(side_sprite_);
      // A side of -1 mirrors the picture, so one sprite serves both edges.
      transform().SetLocalScale({static_cast<float>(side) * pulse, pulse, 1});
    } else if (Above && t.x > left && t.x < right && t.y - Reach > top && t.y - Reach - top < Range) {
      // Above the view, over her part of the level: the badge hangs under the HUD, pointing up.
      showing_ = true;
      const float x = std::clamp(t.x, left + 4 * Margin, right - 4 * Margin);
      transform().SetPosition({x, top - 2.6f * Margin - size, z.z});
      if (side_sprite_.empty()) side_sprite_ = badge->Sprite();
      if (!Up_Sprite.empty()) badge->SetSprite(Up_Sprite);
      transform().SetLocalScale({pulse, pulse, 1});
    }
  }
  if (badge && badge->Enabled() != showing_) badge->SetEnabled(showing_);
}
