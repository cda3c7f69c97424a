#include "game/level/pickups/GoldLeaf.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/SaveKeys.h"
#include "game/persistence/Data_Manager.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(GoldLeaf) { r.Op("Get", &GoldLeaf::Get); }

namespace {
eng::Routine ShowTaken_CRT(eng::Handle<GoldLeaf> leaf) {
  // The director names the level in its own first frame; if it has not run yet, this
  // frame's starts are over by the next one.
  Play_Manager* pm = Play_Manager::In();
  if (pm && pm->StageLevel.empty()) co_await eng::NextFrame();
  pm = Play_Manager::In();
  if (!leaf || !pm) co_return;
  Data_Manager* data = Data_Manager::In();
  if (!data || data->Get_CurrentDATA(SaveKeys::GoldLeaf(pm->StageLevel)).empty()) co_return;
  if (auto* ani = leaf->gameObject().GetComponent<eng::Animator>()) ani->Play("Grey");
}
}  // namespace

void GoldLeaf::Start() { StartRoutine(ShowTaken_CRT(eng::Handle<GoldLeaf>(this)), "ShowTaken_CRT"); }

void GoldLeaf::Get() {
  if (auto* ani = gameObject().GetComponent<eng::Animator>()) ani->Play("Empty");
  if (Play_Manager* pm = Play_Manager::In()) pm->Get_GoldLeaf(this);
}
