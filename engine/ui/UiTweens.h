// Tweens of user-interface values, on the same facility as the transform tweens:
//
//   Tweens::AnchorPosY(rect, -700, 0.5f).SetEase(Ease::OutBack).SetRealtime();
//   Tweens::Fade(group, 0, 0.5f);
//   Tweens::TextTo(text, "01:23:45", 1.5f, ui::kDigits);
//
// Layout tweens are identified by the object (as transform tweens are), so
// Tweens::KillAll(rect) and Tweens::KillAll(obj) both stop them; the others by their widget.
// Each ends quietly once its widget is destroyed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class RectTransform;
class Image;
class Text;
class CanvasGroup;

namespace ui {
inline constexpr const char* kDigits = "0123456789";

// The text a reveal shows at eased progress `e`: the first round(L x e) characters of `end`
// (L its length in characters), then, with `scramble` characters given, random ones of them
// up to L, or else the rest of `start` from there. Characters are UTF-8 code points.
std::string RevealText(const std::vector<std::string>& start, const std::vector<std::string>& end, float e,
                       const std::vector<std::string>& scramble);
// Splits UTF-8 text into code points (a broken byte counts as one).
std::vector<std::string> SplitCodePoints(const std::string& text);
}  // namespace ui

namespace Tweens {

// anchoredPosition: both axes, x only, y only (canvas units, y up).
Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
// Alpha of a graphic's colour or of a canvas group.
Tween Fade(Image& image, float end, float duration);
Tween Fade(Text& text, float end, float duration);
Tween Fade(CanvasGroup& group, float end, float duration);
// The whole colour of an image (alpha included).
Tween ColorTo(Image& image, Color end, float duration);
// Reveals `end` over the text it shows when the tween starts (ui::RevealText); with
// scrambleChars (ui::kDigits) the unrevealed places show random characters from them.
// Speed-based, the duration given is characters per second.
Tween TextTo(Text& text, std::string end, float duration, std::string scrambleChars = {});

// Stops the tweens of the rectangle's object (layout and transform tweens alike).
int KillAll(const RectTransform& rect, bool complete = false);

}  // namespace Tweens
}  // namespace eng
