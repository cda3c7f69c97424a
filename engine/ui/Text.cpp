/*
 * Turns a text block into one canvas draw command; line layout is left to the renderer. The frame
 * supplies place, turn and stretch, and the multiplier brings in the widget tint and group alpha.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"

namespace eng {

void Text::Emit(const ui::Frame& frame, Color multiplier, std::vector<CanvasCommand>& out) const {
  const Color c = DrawColor(multiplier);
  if (c.a <= 0 || text_.empty()) return;
  const ui::Placement p = ui::Place(frame);
  // The scale is the length of the frame's y axis, so zero means the text is squashed flat and has
  // no height to draw.
  if (p.scale <= 0) return;
  CanvasCommand cmd;
  cmd.kind = CanvasCommand::Kind::Text;
  cmd.text.text = text_;
  // rectMin is the top-left corner of the unturned rectangle, in y-down units; the turn is passed
  // separately.
  cmd.text.rectMin = p.center - p.size * 0.5f;
  cmd.text.rectSize = p.size;
  // p.size is already stretched but fontSize_ is not: size 32 at scale 0.5 draws at 16.
  cmd.text.fontSize = fontSize_ * p.scale;
  cmd.text.color = c;
  cmd.text.align = align_;
  cmd.text.rotation = p.rotation;
  cmd.text.bold = bold_;
  out.push_back(std::move(cmd));
}

GL_REFLECT(Text) {
  r.Base<Graphic>();
  r.Property("Text", &Text::SetText);
  r.Property("FontSize", &Text::SetFontSize);
  r.EnumProperty("Alignment", &Text::SetAlignment,
              {{"UpperLeft", TextAlign::UpperLeft},
               {"UpperCenter", TextAlign::UpperCenter},
               {"UpperRight", TextAlign::UpperRight},
               {"MiddleLeft", TextAlign::MiddleLeft},
               {"MiddleCenter", TextAlign::MiddleCenter},
               {"MiddleRight", TextAlign::MiddleRight},
               {"LowerLeft", TextAlign::LowerLeft},
               {"LowerCenter", TextAlign::LowerCenter},
               {"LowerRight", TextAlign::LowerRight}});
  r.Property("Bold", &Text::SetBold);
  r.Op("SetText", &Text::SetText);
}

}  // namespace eng
