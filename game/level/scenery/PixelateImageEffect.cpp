/*
 * For each image it hands the material an aspect multiplier and the pixel density, and leaves the
 * material untouched when it is missing or the screen has no area.
 */
#include "game/level/scenery/PixelateImageEffect.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(PixelateImageEffect) {
  r.Field("material", &PixelateImageEffect::material);
  r.Field("pixelDensity", &PixelateImageEffect::pixelDensity);
  r.Op("Active_Effect", &PixelateImageEffect::Active_Effect);
}

void PixelateImageEffect::OnRenderImage(eng::Vec2 screenSize) {
  if (!material || screenSize.x <= 0 || screenSize.y <= 0) return;
  // Square bricks whatever the screen's orientation.
  const eng::Vec2 multiplier = screenSize.x < screenSize.y ? eng::Vec2{screenSize.x / screenSize.y, 1}
                                                           : eng::Vec2{1, screenSize.y / screenSize.x};
  // The longer side keeps 1 and the shorter is scaled down: 1920 x 1080 gives {1, 0.5625}.
  material->SetVector("_AspectRatioMultiplier", {multiplier.x, multiplier.y, 0});
  material->SetInt("_PixelDensity", pixelDensity);
}
