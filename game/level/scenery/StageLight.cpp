/*
 * The first late frame calls Apply, which looks up each target by name and multiplies its sprites'
 * colours, alpha included.
 */
#include "game/level/scenery/StageLight.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

GL_REFLECT(StageLight) {
  r.Field("Targets", &StageLight::Targets);
  r.Field("Color", &StageLight::Color);
}

void StageLight::LateUpdate() {
  if (!applied_) Apply();
}

void StageLight::Apply() {
  // Set before the lookups, so a missing name is logged once rather than every frame.
  applied_ = true;
  for (const std::string& name : Targets) {
    eng::GameObject* target = eng::FindObject(name);
    if (!target) {
      eng::Log::Error("StageLight \"" + transform().Path() + "\": no object \"" + name + "\" to light");
      continue;
    }
    // Hidden pieces too: a bridge of the ground that shows later is lit like the rest.
    for (eng::SpriteRenderer* s : target->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
      const eng::Color c = s->GetColor();
      // The product is stored in the sprite, so another Apply tints it again: 0.8 under 0.5
      // becomes 0.4, then 0.2.
      s->SetColor({c.r * Color.r, c.g * Color.g, c.b * Color.b, c.a * Color.a});
    }
  }
}
