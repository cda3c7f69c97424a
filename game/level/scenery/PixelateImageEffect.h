// Full-screen pixelation on the camera that carries it.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"

class PixelateImageEffect : public eng::ImageEffect {
 public:
  std::shared_ptr<eng::Material> material;  // shader "Pixelate"
  int pixelDensity = 64;

  // Sets the aspect multiplier and density for this frame's image (screen in pixels).
  void OnRenderImage(eng::Vec2 screenSize) override;
  eng::Material* ImageMaterial() override { return material.get(); }
  // Switches the effect on or off: level wiring (a trigger area) sets an arcade stretch apart.
  void Active_Effect(bool _on) { SetEnabled(_on); }
};
