/*
 * Drives a kitten from drop to removal in one routine: it leaps to the ground, sits until the girl
 * is near, gives its warning, then runs towards lower x until its time is used up. A freeze found
 * as the sitting ends finishes the routine for good, while one during the charge only pauses it.
 */
#include "game/bosses/BossKitten.h"

#include "engine/anim/Animator.h"
#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Enemy.h"
#include "game/play/DirectorState.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"

GL_REFLECT(BossKitten) {
  r.Field("Land_Offset", &BossKitten::Land_Offset);
  r.Field("Tell_Distance", &BossKitten::Tell_Distance);
  r.Field("Tell_Time", &BossKitten::Tell_Time);
  r.Field("Run_Speed", &BossKitten::Run_Speed);
  r.Field("Feet", &BossKitten::Feet);
  r.Field("Life", &BossKitten::Life);
}

namespace {

eng::Transform* Girl() {
  Play_Manager* director = Play_Manager::In();
  if (director && director->_Player) return &director->_Player->transform();
  return nullptr;
}

// The top of the highest ground under x, looking down from y.
std::optional<float> GroundBelow(float x, float y) {
  // The highest hit is kept whatever order they come in: tops at -3 and 1 give 1. No tagged ground
  // within 40 gives an empty result.
  std::optional<float> top;
  for (const auto& hit : eng::Physics2D::RayCastAll({x, y}, {0, -1}, 40, eng::TriggerQuery::Ignore))
    if (hit.collider->gameObject().CompareTag(Tags::Ground) && (!top || hit.point.y > *top)) top = hit.point.y;
  return top;
}

}  // namespace

void BossKitten::Start() { StartRoutine(Kitten_CRT(), "Kitten_CRT"); }

bool BossKitten::Frozen() const {
  Play_Manager* director = Play_Manager::In();
  // The boss banners keep the fight going ("Bossing"); a knock-down or the clear stops it.
  if (director && director->STATE != DirectorState::Playing && director->STATE != DirectorState::Bossing) return true;
  // A kitten without an Enemy counts as active.
  const Enemy* e = gameObject().GetComponent<Enemy>();
  return e && !e->IsActive;
}

eng::Routine BossKitten::Kitten_CRT() {
  auto* anim = gameObject().GetComponent<eng::Animator>();
  const eng::Vec3 from = transform().Position();
  const float x = from.x + Land_Offset;
  // The ray starts 1 higher, to catch ground level with the kitten. With none found, the Feet
  // taken off here cancels the Feet added below, and it lands at its starting height.
  const float ground = GroundBelow(x, from.y + 1).value_or(from.y - Feet);
  eng::Tween leap = eng::Tweens::Jump(gameObject(), {x, ground + Feet, from.z}, 2, 1, 0.6f);
  co_await eng::WaitTween(leap);

  stage_ = "Sit";
  for (;;) {
    eng::Transform* girl = Girl();
    // The difference is signed, so a girl already past the kitten sets it off too; with no girl it
    // goes on sitting.
    if (girl && transform().Position().x - girl->Position().x <= Tell_Distance) break;
    co_await eng::NextFrame();
  }
  if (Frozen()) {
    stage_ = "Done";
    co_return;
  }

  stage_ = "Tell";
  if (anim) anim->Play("Detect");
  co_await eng::Wait(Tell_Time);

  stage_ = "Charge";
  if (anim && !Frozen()) anim->Play("Run");
  float left = Life;
  while (left > 0) {
    co_await eng::NextFrame();
    // Frozen frames use up no Life, so a pause does not shorten the run.
    if (Frozen()) continue;
    const float dt = eng::Time::Delta();
    left -= dt;
    eng::Vec3 p = transform().Position();
    p.x -= Run_Speed * dt;
    transform().SetPosition(p);
  }
  stage_ = "Done";
  eng::Destroy(&gameObject());
}
