/*
 * Makes the effect's material loadable from a scene under the field name Material.
 */
#include "engine/render/ImageEffect.h"

#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(ImageEffect) { r.Field("Material", &ImageEffect::EffectMaterial); }

}  // namespace eng
