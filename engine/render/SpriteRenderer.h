// Draws one sprite at its object's transform. Sprites are resource paths of art files
// ("art/player/idle_0" finds assets/art/player/idle_0.svg or .png).
#pragma once

#include <string>

#include "engine/core/EnabledList.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteRenderer : public Renderer, public SpriteTarget {
 public:
  ~SpriteRenderer() override;
  void OnEnable() override;
  void OnDisable() override;
  // Every enabled sprite on a shown object, in the world's order (the drawing order of
  // sprites at one sorting order and depth). The renderer draws from this list.
  static const EnabledList<SpriteRenderer>& EnabledSprites();

  void SetSpriteFrame(const std::string& path) override { sprite_ = path; }
  float FrameAlpha() const override { return color_.a; }
  void SetFrameAlpha(float a) override { color_.a = a; }
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string path) { sprite_ = std::move(path); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }
  // Size of the sprite in world units before the transform's scale: as configured, else
  // the art's own size at 100 art pixels per world unit (kArtPixelsPerUnit, Art.h); zero
  // for a missing sprite. The sprite is centred on its object's position.
  Vec2 Size() const;
  void SetSize(Vec2 worldUnits) { size_ = worldUnits; }
  // The size as configured; zero on either axis: from the art.
  Vec2 ConfiguredSize() const { return size_; }
  // World-space axis-aligned bounds: centre and half extents, from position, scale and size.
  struct Bounds {
    Vec2 center, extents;
    Vec2 Min() const { return center - extents; }
    Vec2 Max() const { return center + extents; }
  };
  Bounds GetBounds() const;

  // Scene data sets "Sprite", "Color", "FlipX", "FlipY" and "Size" through the setters
  // above, with Renderer's "SortingOrder" and "Material".

 private:
  std::string sprite_;
  Color color_{};
  bool flipX_ = false;
  bool flipY_ = false;
  Vec2 size_{0, 0};  // 0: from the art
};

}  // namespace eng
