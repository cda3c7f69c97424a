#include "game/player/CompanionTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"
#include "game/player/Follower.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(CompanionTrail) {
  r.Field("_Target", &CompanionTrail::_Target);
  r.Field("Behind", &CompanionTrail::Behind);
  r.Field("Far", &CompanionTrail::Far);
  r.Op("Bring_Back", &CompanionTrail::Bring_Back);
}

void CompanionTrail::Start() {
  if (const Play_Manager* director = Play_Manager::In()) lastHP_ = director->HP;
}

void CompanionTrail::Bring_Back() {
  eng::GameObject* target = _Target.Get();
  auto* follower = gameObject().GetComponent<Follower>();
  if (!target || !follower) return;
  const eng::Vec3 at = target->transform().Position();
  // Her centre stands 1.08 over her feet, the companion's 0.57 over its own.
  transform().SetPosition({at.x - Behind, at.y - 1.08f + 0.57f, transform().Position().z});
  if (eng::Rigidbody2D* body = follower->_Rigid.Get()) body->SetVelocity({0, 0});
  follower->STATE = "Walk";
  follower->Jump_Stack = 0;
  jumpsAt_.clear();
}

void CompanionTrail::FixedUpdate() {
  eng::GameObject* target = _Target.Get();
  auto* follower = gameObject().GetComponent<Follower>();
  if (!target || !follower) return;
  const auto* ctrl = target->GetComponent<PlayerControl>();
  const auto* herBody = target->GetComponent<eng::Rigidbody2D>();
  const Play_Manager* director = Play_Manager::In();
  const bool playing = director && (director->STATE == "Playing" || director->STATE == "Bossing");
  const eng::Vec3 her = target->transform().Position();
  const eng::Vec3 me = transform().Position();

  // Still until she runs; then her pace, closing on its place behind her.
  if (!playing || !ctrl || !ctrl->IsActive) {
    follower->Move_X = 0;
  } else {
    const float herVx = herBody ? herBody->Velocity().x : 0.0f;
    const float want = herVx + 2.0f * (her.x - Behind - me.x);
    follower->Move_X = std::clamp(want / std::max(follower->moveSpeed, 0.1f), 0.0f, 8.0f);
  }

  // Her jumps, where she made them: it jumps at the same places.
  if (ctrl) {
    if (ctrl->grounded > lastGrounded_) jumpsAt_.push_back(her.x);
    lastGrounded_ = ctrl->grounded;
  }
  while (!jumpsAt_.empty() && me.x >= jumpsAt_.front()) {
    follower->Jump(0.5f);
    jumpsAt_.pop_front();
  }

  // Her hit knocks it too.
  if (director) {
    if (lastHP_ >= 0 && director->HP < lastHP_) follower->Hit_Damage();
    lastHP_ = director->HP;
  }

  // Fallen into a pit, or far from her (she was put back at a checkpoint): back behind her,
  // once she stands.
  const bool lost = me.y < her.y - 4 || std::fabs(me.x - (her.x - Behind)) > Far;
  const bool standing = ctrl && ctrl->grounded == 0 && herBody && std::fabs(herBody->Velocity().y) < 0.5f;
  if (lost && standing) Bring_Back();
}
