#include "game/level/scenery/SpriteShine.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/SpriteRenderer.h"

GL_REFLECT(SpriteShine) {}

void SpriteShine::Start() {
  auto* sprite = gameObject().GetComponent<eng::SpriteRenderer>();
  if (!sprite) return;
  // Owned by this component, so the endless sweep ends with the sprite.
  eng::Tweens::MaterialFloat(sprite->MaterialHandle(), "_ShineLocation", 1, 1, this).SetLoops(-1, eng::LoopType::Restart);
}
