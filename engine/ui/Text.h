// A line or block of UTF-8 text laid out by the renderer inside the object's rectangle.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Canvas units, before the transform's scale.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAlign Alignment() const { return align_; }
  void SetAlignment(TextAlign a) { align_ = a; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }

  void Emit(const ui::Frame& frame, Color multiplier, std::vector<CanvasCommand>& out) const override;

  // Scene data sets "Text", "FontSize", "Alignment" (UpperLeft ... LowerRight) and "Bold"
  // through the setters above, with Graphic's "Color" and "RaycastTarget".

 private:
  std::string text_;
  float fontSize_ = 32;
  TextAlign align_ = TextAlign::MiddleCenter;
  bool bold_ = false;
};

}  // namespace eng
