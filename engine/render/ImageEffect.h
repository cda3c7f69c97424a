// A full-screen effect of the camera whose object carries it. Each drawn frame, once the
// world has been drawn, OnRenderImage is called with the screen size and then the image is
// drawn to the screen through the effect's material (shader "Pixelate"; see Material).
// The canvas is drawn afterwards and is not affected. Effects of one camera apply in
// component order; a disabled effect, or one without a usable material, passes the image on.
// Scene field: "Material" (material path or inline material).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class ImageEffect : public Component {
 public:
  std::shared_ptr<Material> EffectMaterial;

  // Last chance to set the material's properties for this frame (pixels).
  virtual void OnRenderImage(Vec2 /*screenSize*/) {}
  // The material the image is drawn through; a derived effect may keep its own field.
  virtual Material* ImageMaterial() { return EffectMaterial.get(); }
};

}  // namespace eng
