// A picture (or a plain colour when it has no sprite) stretched over its layout rectangle.
// Animation clips set its frames and alpha through SpriteTarget.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic, public SpriteTarget {
 public:
  // Resource path of the art ("art/ui/medal_gold"); empty draws the plain colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string path) { sprite_ = std::move(path); }
  // Part shown, filled horizontally from the left: 0 shows nothing, 1 the whole picture.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);
  // Fits the art inside the rectangle with its own aspect, placed by the pivot; needs the
  // renderer's sprite sizes (CanvasBridge::spriteSize), otherwise the art is stretched.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  void SetSpriteFrame(const std::string& path) override { sprite_ = path; }
  float FrameAlpha() const override { return color_.a; }
  void SetFrameAlpha(float a) override { color_.a = a; }

  void Emit(const ui::Frame& frame, Color multiplier, std::vector<CanvasCommand>& out) const override;

  // Scene data sets "Sprite", "FillAmount" and "PreserveAspect" through the setters above,
  // with Graphic's "Color" and "RaycastTarget".

 private:
  std::string sprite_;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace eng
