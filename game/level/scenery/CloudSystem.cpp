/*
 * A routine runs one recycling pass at start and then one each second. A pass reads the player's
 * position and moveX, decides which side is behind her, and moves clouds lying too far on that
 * side to the same distance ahead. A recycled cloud gets a new drift speed; a small one also gets
 * a new height and, if sprites are listed, a new picture.
 */
#include "game/level/scenery/CloudSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/enemies/Move.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(CloudSystem) {
  r.Field("_Player", &CloudSystem::_Player);
  r.Field("Cloud_Big", &CloudSystem::Cloud_Big);
  r.Field("Cloud_List", &CloudSystem::Cloud_List);
  r.Field("CloudSprite_List", &CloudSystem::CloudSprite_List);
  r.Field("Cloud_Y_Value", &CloudSystem::Cloud_Y_Value);
}

void CloudSystem::Start() {
  if (!_Player || !_Player->GetComponent<PlayerControl>())
    eng::Log::Error("CloudSystem \"" + transform().Path() + "\": _Player must be the girl (with PlayerControl)");
  StartRoutine(Cloud_CRT(), "Cloud_CRT");
}

eng::Routine CloudSystem::Cloud_CRT() {
  while (true) {
    Recycle();
    co_await eng::Wait(1);
  }
}

namespace {
void SetDrift(eng::GameObject& cloud, float base) {
  // The random factor keeps clouds from drifting in step: a base of -0.02 gives -0.024 to -0.016.
  if (auto* move = cloud.GetComponent<Move>()) move->X_Speed = eng::Random::Range(0.8f, 1.2f) * base;
}
}  // namespace

void CloudSystem::Recycle() {
  if (!_Player) return;
  auto* ctrl = _Player->GetComponent<PlayerControl>();
  if (!ctrl) return;
  const eng::Vec3 p = _Player->transform().Position();
  // Standing still (moveX of 0) counts as running left.
  const float d = ctrl->moveX > 0 ? 1.0f : -1.0f;
  // Left behind: further than `gap` on the side she runs away from.
  auto behind = [&](const eng::GameObject& cloud, float gap) {
    const float x = cloud.transform().Position().x;
    return d > 0 ? p.x > x + gap : p.x < x - gap;
  };

  if (Cloud_Big && behind(*Cloud_Big, 40)) {
    const eng::Vec3 c = Cloud_Big->transform().Position();
    // Running right at x = 100, a big cloud at 59 is behind (100 > 99) and lands at 140. Its
    // height and depth stay.
    Cloud_Big->transform().SetPosition({p.x + 40 * d, c.y, c.z});
    SetDrift(*Cloud_Big, -0.01f);
  }

  for (const auto& handle : Cloud_List) {
    // Empty entries are skipped; the first cloud in list order that is far enough behind is the
    // one taken.
    if (!handle || !behind(*handle, 25)) continue;
    eng::GameObject& cloud = *handle;
    const float y = eng::Random::Range(Cloud_Y_Value.x, Cloud_Y_Value.y);
    cloud.transform().SetPosition({p.x + 25 * d, y, cloud.transform().Position().z});
    if (!CloudSprite_List.empty()) {
      const int pick = eng::Random::Range(0, static_cast<int>(CloudSprite_List.size()));
      if (auto* sprite = cloud.GetComponent<eng::SpriteRenderer>()) sprite->SetSprite(CloudSprite_List[static_cast<size_t>(pick)]);
    }
    SetDrift(cloud, -0.02f);
    break;  // one small cloud per pass
  }
}
