/*
 * Turns an image into one quad command: it tints the colour, optionally shrinks the rectangle to
 * the art's aspect, then has the layout code place it on the canvas.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

namespace eng {

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::Emit(const ui::Frame& frame, Color multiplier, std::vector<CanvasCommand>& out) const {
  const Color c = DrawColor(multiplier);
  const float fill = std::clamp(fillAmount_, 0.0f, 1.0f);
  // Nothing visible would result. The size test also protects the divisions by width and height
  // below.
  if (c.a <= 0 || fill <= 0 || frame.size.x <= 0 || frame.size.y <= 0) return;
  Vec2 min = frame.min, size = frame.size;
  const auto& spriteSize = CanvasBridge::Get().spriteSize;
  // Without a sprite or a size lookup the full rectangle is used.
  if (preserveAspect_ && !sprite_.empty() && spriteSize) {
    const Vec2 art = spriteSize(sprite_);
    if (art.x > 0 && art.y > 0) {
      // The pivot stays put; the spare width or height goes to either side in its proportion.
      const Vec2 pivot{-frame.min.x / frame.size.x, -frame.min.y / frame.size.y};
      const float artRatio = art.x / art.y;
      // The rectangle is too wide for the art. Square art in 200 x 100 becomes 100 wide, and with
      // a pivot of 0.5 the left edge moves in by 50.
      if (size.x / size.y > artRatio) {
        const float old = size.x;
        size.x = size.y * artRatio;
        min.x += (old - size.x) * pivot.x;
      } else {
        const float old = size.y;
        size.y = size.x / artRatio;
        min.y += (old - size.y) * pivot.y;
      }
    }
  }
  const ui::Placement p = ui::Place(frame, min, size);
  CanvasCommand cmd;
  cmd.kind = CanvasCommand::Kind::Quad;
  cmd.quad.sprite = sprite_;
  cmd.quad.center = p.center;
  cmd.quad.size = p.size;
  cmd.quad.rotation = p.rotation;
  cmd.quad.color = c;
  cmd.quad.flipX = p.mirrored;
  // The quad keeps its full size; the fill travels separately.
  cmd.quad.fillAmount = fill;
  out.push_back(std::move(cmd));
}

GL_REFLECT(Image) {
  r.Base<Graphic>();
  r.Property("Sprite", &Image::SetSprite);
  r.Property("FillAmount", &Image::SetFillAmount);
  r.Property("PreserveAspect", &Image::SetPreserveAspect);
  r.Op("SetSprite", &Image::SetSprite);
  r.Op("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace eng
