/*
 * Builds tweens whose getter and setter both capture the material by shared_ptr and work on one
 * named property. The two functions differ only in the value type.
 */
#include "engine/render/MaterialTween.h"

namespace eng::Tweens {

Tween MaterialFloat(std::shared_ptr<Material> material, std::string property, float end, float duration,
                    const Object* owner) {
  // A null material gives an empty Tween.
  if (!material) return {};
  // The pointer serves as an identity and is not dereferenced through the id here.
  const void* id = owner ? static_cast<const void*>(owner) : material.get();
  return To<float>(
             owner, [material, property] { return material->GetFloat(property); },
             [material, property](float v) { material->SetFloat(property, v); }, end, duration)
      .SetId(id);
}

Tween MaterialVector(std::shared_ptr<Material> material, std::string property, Vec3 end, float duration,
                     const Object* owner) {
  if (!material) return {};
  const void* id = owner ? static_cast<const void*>(owner) : material.get();
  return To<Vec3>(
             owner, [material, property] { return material->GetVector(property); },
             [material, property](Vec3 v) { material->SetVector(property, v); }, end, duration)
      .SetId(id);
}

}  // namespace eng::Tweens
