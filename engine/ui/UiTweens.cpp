/*
 * Builds tweens for UI values and the text reveal they use. Most functions hand To a getter, a
 * setter and an end value; TextTo fills in a TweenCore itself, because its steps are built from
 * lists of characters. SplitCodePoints prepares those lists, and RevealText joins them into the
 * text for a given progress. The lambdas hold bare pointers to their widgets, so they depend on
 * the tween ending when its target is destroyed.
 */
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace ui {

std::vector<std::string> SplitCodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 6, so it starts a
    // two-byte character. A stray continuation byte counts as 1.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = 1;
    // A missing continuation byte cuts the piece to the lead byte alone and ends the loop; the
    // next byte is then examined afresh. No byte is lost, so joining the pieces restores the
    // input.
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string RevealText(const std::vector<std::string>& start, const std::vector<std::string>& end, float e,
                       const std::vector<std::string>& scramble) {
  const size_t length = end.size();
  // Halves round to even, like the tweening the game's texts were timed with.
  const float exact = static_cast<float>(length) * e;
  // Of ten characters, 0.25 gives 2.5 and shows 2, while 0.75 gives 7.5 and shows 8. The clamp
  // covers eases that go below 0 or above 1, which would otherwise index outside the text.
  const size_t shown = static_cast<size_t>(std::clamp(std::nearbyint(exact), 0.0f, static_cast<float>(length)));
  std::string out;
  for (size_t i = 0; i < shown; ++i) out += end[i];
  if (!scramble.empty()) {
    // Drawn anew on each call, so the unrevealed places keep changing while the character count
    // stays at that of the end text.
    for (size_t i = shown; i < length; ++i)
      out += scramble[static_cast<size_t>(Random::Range(0, static_cast<int>(scramble.size())))];
  } else {
    // A longer start keeps its tail: "ABCDE" becoming "xy" reads "xyCDE" once both are shown, and
    // only the final step in TextTo drops the rest.
    for (size_t i = shown; i < start.size(); ++i) out += start[i];
  }
  return out;
}

}  // namespace ui

namespace Tweens {

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration) {
  RectTransform* r = &rect;
  return To<Vec2>(
             &rect, [r] { return r->AnchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, end, duration)
      .SetId(&rect.gameObject());
}

Tween AnchorPosX(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return To<float>(
             &rect, [r] { return r->AnchoredPosition().x; },
             [r](float x) {
               // y is read at every step rather than once at the start, so an AnchorPosY tween can
               // run on the same rectangle at the same time.
               r->SetAnchoredPosition({x, r->AnchoredPosition().y});
             },
             end, duration)
      .SetId(&rect.gameObject());
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
  RectTransform* r = &rect;
  return To<float>(
             &rect, [r] { return r->AnchoredPosition().y; },
             [r](float y) {
               r->SetAnchoredPosition({r->AnchoredPosition().x, y});
             },
             end, duration)
      .SetId(&rect.gameObject());
}

Tween Fade(Image& image, float end, float duration) {
  Image* g = &image;
  return To<float>(
      &image, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

Tween Fade(Text& text, float end, float duration) {
  Text* g = &text;
  return To<float>(
      &text, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

Tween Fade(CanvasGroup& group, float end, float duration) {
  CanvasGroup* g = &group;
  return To<float>(
      &group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

// Writes alpha too, so a Fade running on the same image would compete with it.
Tween ColorTo(Image& image, Color end, float duration) {
  Image* g = &image;
  return To<Color>(
      &image, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

Tween TextTo(Text& text, std::string end, float duration, std::string scrambleChars) {
  Text* t = &text;
  auto core = std::make_shared<TweenCore>();
  core->target = text.Life();
  core->hasTarget = true;
  core->id = &text;
  // Shared between two closures: captureStart fills it when the tween begins, and apply reads it
  // at each later step.
  auto start = std::make_shared<std::vector<std::string>>();
  auto target = std::make_shared<const std::vector<std::string>>(ui::SplitCodePoints(end));
  auto scramble = std::make_shared<const std::vector<std::string>>(ui::SplitCodePoints(scrambleChars));
  core->captureStart = [t, start] { *start = ui::SplitCodePoints(t->GetText()); };
  // end is moved away here, so target must already have been split from it above.
  core->apply = [t, start, target, scramble, end = std::move(end)](float e) {
    // The last step shows the text exactly, whatever the ease did on the way.
    t->SetText(e >= 1.0f ? end : ui::RevealText(*start, *target, e, *scramble));
  };
  // Measured in characters of the new text: "01:23:45" counts as 8, so at 4 characters per second
  // it takes 2 seconds.
  core->distance = [target] { return static_cast<float>(target->size()); };
  return RegisterTween(std::move(core), duration);
}

int KillAll(const RectTransform& rect, bool complete) { return KillAll(rect.gameObject(), complete); }

}  // namespace Tweens
}  // namespace eng
