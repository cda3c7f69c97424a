/*
 * A routine begun in Start overwrites the object's world y with Init_Pos.y at every frame's end,
 * keeping the x and z it has by then.
 */
#include "game/level/scenery/BG_FollowX.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(BG_FollowX) { r.Field("Init_Pos", &BG_FollowX::Init_Pos); }

void BG_FollowX::Start() { StartRoutine(Follow_CRT(), "Follow_CRT"); }

eng::Routine BG_FollowX::Follow_CRT() {
  while (true) {
    // After everything else has moved this frame, parents included.
    co_await eng::EndOfFrame();
    const eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, Init_Pos.y, p.z});
  }
}
