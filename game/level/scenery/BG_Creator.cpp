#include "game/level/scenery/BG_Creator.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

GL_REFLECT(BG_Creator) {
  r.Field("Obj_List", &BG_Creator::Obj_List);
  r.Field("BG_Parent", &BG_Creator::BG_Parent);
  r.Field("BG_Length", &BG_Creator::BG_Length);
  r.Field("Span", &BG_Creator::Span);
}

std::vector<int> BG_Creator::DrawIndices(int count, int length) {
  std::vector<int> out;
  if (count <= 0) return out;
  for (int i = 0; i < length; ++i) {
    int index = eng::Random::Range(0, count);
    // Never a piece beside its own twin, unless there is nothing else to choose.
    while (i > 0 && count > 1 && index == out.back()) index = eng::Random::Range(0, count);
    out.push_back(index);
  }
  return out;
}

namespace {
// Half the piece's width in its parent's units: the art's width before scaling, times its scale.
float HalfWidth(eng::GameObject& piece) {
  auto* sprite = piece.GetComponentInChildren<eng::SpriteRenderer>();
  const float width = sprite ? sprite->Size().x : 0;
  return width * 0.5f * piece.transform().LocalScale().x;
}
}  // namespace

void BG_Creator::Start() {
  if (BG_Length <= 0) return;
  if (Obj_List.empty() || !BG_Parent) {
    eng::Log::Error("BG_Creator \"" + transform().Path() + "\": " +
                    (Obj_List.empty() ? "Obj_List is empty" : "BG_Parent is not set") + "; no background made");
    return;
  }
  eng::GameObject* previous = nullptr;
  for (int index : DrawIndices(static_cast<int>(Obj_List.size()), BG_Length)) {
    eng::GameObject* piece = eng::Instantiate(Obj_List[static_cast<size_t>(index)], &BG_Parent->transform());
    if (!piece) continue;  // a bad template is reported by Instantiate
    eng::Vec3 local = piece->transform().LocalPosition();
    local.x = previous ? Span + previous->transform().LocalPosition().x + HalfWidth(*previous) + HalfWidth(*piece) : 0;
    piece->transform().SetLocalPosition(local);
    previous = piece;
  }
}
