// Tweens of layout positions, alphas, colours and the text reveal.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/core/Time.h"
#include "tests/ui/UiTestKit.h"

using namespace eng;
using namespace uitest;

namespace {

// The box starts at (123, 1000). The odd x shows up in exact comparisons whenever a tween of y
// alone disturbs it.
class UiTween : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = MakeCanvas("Canvas");
    box = MakeRect(canvas, "Clear_Box", {{123, 1000}, {600, 400}});
    rect = box->GetComponent<RectTransform>();
  }
  Harness h;
  GameObject* canvas = nullptr;
  GameObject* box = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(UiTween, AnchoredYMovesAlongTheEaseAndLandsExactly) {
  Tween t = Tweens::AnchorPosY(*rect, 0, 0.5f).SetEase(Ease::Linear);
  h.StepSeconds(0.25f);
  // Half of 0.5 s on a linear ease is half of 1000 units. One frame of 1/60 s moves about 33
  // units, so a tolerance of 1 also catches a sample that is a frame early or late.
  EXPECT_NEAR(rect->AnchoredPosition().y, 500, 1.0);
  EXPECT_EQ(rect->AnchoredPosition().x, 123);
  h.StepSeconds(0.3f);
  // Compared exactly: the last step must write the target itself, not a value that accumulated
  // rounding.
  EXPECT_EQ(rect->AnchoredPosition(), (Vec2{123, 0}));
  EXPECT_FALSE(t.Active());
  // The rectangle the pointer and the renderer see follows.
  EXPECT_NEAR(ui::CanvasRect(*box)->Center().y, 450, 1e-3);
}

TEST_F(UiTween, EachAxisAloneOrBoth) {
  Tweens::AnchorPosX(*rect, -77, 0.2f);
  h.StepSeconds(0.3f);
  EXPECT_EQ(rect->AnchoredPosition(), (Vec2{-77, 1000}));
  // Default ease OutQuad: three quarters of the way at half time.
  Tweens::AnchorPos(*rect, {-77 + 400, 1000 - 400}, 1.0f);
  // This tween starts from where the previous one left the box, (-77, 1000). OutQuad at half time
  // gives 1 - 0.5 x 0.5 = 0.75, and 0.75 of 400 is 300 on each axis.
  h.StepSeconds(0.5f);
  EXPECT_NEAR(rect->AnchoredPosition().x, -77 + 300, 2.0);
  EXPECT_NEAR(rect->AnchoredPosition().y, 1000 - 300, 2.0);
}

TEST_F(UiTween, OutBackOvershootsThenSettles) {
  Tweens::AnchorPosY(*rect, 0, 0.5f).SetEase(Ease::OutBack);
  float lowest = 1e9f;
  // The overshoot exists only partway through, so every frame is sampled. Forty frames are about
  // 0.67 s, longer than the tween, which leaves the end value in place for the last check.
  for (int i = 0; i < 40; ++i) {
    h.StepFrames(1);
    lowest = std::min(lowest, rect->AnchoredPosition().y);
  }
  // The travel is 1000 units, so this asks for an overshoot of more than 5 percent past the target
  // of 0.
  EXPECT_LT(lowest, -50);
  EXPECT_EQ(rect->AnchoredPosition().y, 0);
}

TEST_F(UiTween, KilledThroughTheRectOrItsObject) {
  Tween a = Tweens::AnchorPosY(*rect, 0, 0.7f).SetEase(Ease::InOutBack);
  h.StepFrames(3);
  // The second argument makes the tween jump to its target before it stops; the return value
  // counts the tweens that were killed.
  EXPECT_EQ(Tweens::KillAll(*rect, true), 1);  // brought to its end, then stopped
  EXPECT_EQ(rect->AnchoredPosition().y, 0);
  EXPECT_FALSE(a.Active());
  Tween b = Tweens::AnchorPosY(*rect, 1000, 0.7f);
  Tween s = Tweens::Scale(*box, 2.0f, 0.7f);
  h.StepFrames(3);
  const float stopped = rect->AnchoredPosition().y;
  EXPECT_EQ(Tweens::KillAll(*box), 2);  // the layout tween and the transform tween alike
  h.StepFrames(3);
  // Without that argument the box stays where the tween had brought it, and exact equality shows
  // that no later frame moves it.
  EXPECT_EQ(rect->AnchoredPosition().y, stopped);
  EXPECT_FALSE(b.Active() || s.Active());
}

TEST_F(UiTween, RealTimeTweenMovesWhileThePauseHoldsTime) {
  Time::SetScale(0);
  // Only this tween runs on real time. The other one on the same rectangle must neither move nor
  // finish while the scale is 0.
  Tweens::AnchorPosY(*rect, -700, 0.5f).SetEase(Ease::OutBack).SetRealtime();
  Tween frozen = Tweens::AnchorPosX(*rect, 0, 0.5f);
  h.StepSeconds(0.6f);
  EXPECT_EQ(rect->AnchoredPosition().y, -700);
  EXPECT_EQ(rect->AnchoredPosition().x, 123);
  EXPECT_TRUE(frozen.Active());
  // The checks above are EXPECTs, which let the test run on after a failure, so the normal scale
  // is restored either way.
  Time::SetScale(1);
}

TEST_F(UiTween, EndsQuietlyWhenItsWidgetIsDestroyed) {
  Image* img = AddImage(box);
  Tween move = Tweens::AnchorPosY(*rect, 0, 1.0f);
  Tween fade = Tweens::Fade(*img, 0, 1.0f);
  h.StepFrames(2);
  // One tween drives the rectangle and the other the image, and both targets go with the object.
  // The frames that follow must end the tweens without touching either.
  Destroy(box);
  h.StepFrames(3);
  EXPECT_FALSE(move.Active());
  EXPECT_FALSE(fade.Active());
}

TEST_F(UiTween, AlphasAndColours) {
  Image* img = AddImage(box, "art/lock");
  GameObject* label = MakeRect(box, "Label");
  Text* text = label->AddComponent<Text>();
  text->SetColor({1, 0, 0, 0});
  auto* group = box->AddComponent<CanvasGroup>();
  // With the delay this fade covers seconds 1 to 2. The checks at 0.5, 1.5 and 2.5 s therefore see
  // it waiting, halfway and finished.
  Tweens::Fade(*img, 0, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
  Tweens::Fade(*text, 1, 1.0f).SetEase(Ease::Linear);
  Tweens::Fade(*group, 0.5f, 1.0f).SetEase(Ease::Linear);
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(img->Alpha(), 1);  // still waiting for its delay
  EXPECT_NEAR(text->Alpha(), 0.5f, 0.02f);
  EXPECT_EQ(text->GetColor().r, 1);
  // Halfway from 1 to 0.5. The group's alpha is its own value, so it does not show up in the
  // image's or the text's alpha.
  EXPECT_NEAR(group->Alpha(), 0.75f, 0.01f);
  h.StepSeconds(1.0f);
  EXPECT_NEAR(img->Alpha(), 0.5f, 0.02f);
  h.StepSeconds(1.0f);
  EXPECT_EQ(img->Alpha(), 0);
  EXPECT_EQ(group->Alpha(), 0.5f);
  Tweens::ColorTo(*img, {1, 1, 1, 0}, 0.01f);  // instantly transparent, as a credit picture starts
  // The delay keeps this tween off the colour until the 0.01 s one is done, and 0.05 + 0.5 = 0.55
  // s ends within the 0.6 s stepped below.
  Tweens::ColorTo(*img, {0.2f, 0.4f, 0.6f, 1}, 0.5f).SetDelay(0.05f);
  h.StepSeconds(0.6f);
  const Color c = img->GetColor();
  EXPECT_NEAR(c.r, 0.2f, 1e-5);
  EXPECT_NEAR(c.g, 0.4f, 1e-5);
  EXPECT_NEAR(c.b, 0.6f, 1e-5);
  EXPECT_EQ(c.a, 1);
}

// Splits by code point rather than byte, so one Hangul syllable counts as one character in a
// reveal.
std::vector<std::string> Chars(const std::string& s) { return ui::SplitCodePoints(s); }

TEST(UiTextReveal, RevealsRoundedCountOfCharacters) {
  struct Case {
    const char* start;
    const char* end;
    float e;
    const char* expected;
  };
  // The number of characters shown is e times the length of the end text, rounded; the rest comes
  // from the start text at the same index. For "short" at 0.4 that is 5 x 0.4 = 2: "sh", then the
  // start text from its third character on.
  const Case cases[] = {
      {"??:??:??", "01:23:45", 0.0f, "??:??:??"},
      {"??:??:??", "01:23:45", 0.5f, "01:2?:??"},
      {"??:??:??", "01:23:45", 0.3f, "01:??:??"},     // 2.4 -> 2, the start text carries on after
      {"??:??:??", "01:23:45", 0.5625f, "01:2?:??"},  // 4.5 -> 4: halves go to even
      {"??:??:??", "01:23:45", 0.6875f, "01:23:??"},  // 5.5 -> 6
      {"??:??:??", "01:23:45", 1.1f, "01:23:45"},     // an overshooting ease shows no more than all
      {"a much longer start", "short", 0.4f, "shmuch longer start"},
      {"", "가나다라", 0.5f, "가나"},
  };
  // The empty last argument means no scrambling, so unrevealed places show the start text.
  for (const Case& c : cases)
    EXPECT_EQ(ui::RevealText(Chars(c.start), Chars(c.end), c.e, {}), c.expected) << c.end << " at " << c.e;
}

TEST(UiTextReveal, ScrambledPlacesHoldCharactersOfTheSet) {
  Harness h;
  const auto digits = Chars(ui::kDigits);
  for (float e : {0.0f, 0.25f, 0.5f, 0.75f}) {
    const std::string s = ui::RevealText(Chars("01:23:45"), Chars("ABCDEFGH"), e, digits);
    // Truncation is exact here, because 8 times each of these quarters is a whole number; other
    // values of e would need the reveal's own rounding.
    const size_t shown = static_cast<size_t>(8 * e);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s.substr(0, shown), std::string("ABCDEFGH").substr(0, shown));
    for (size_t i = shown; i < 8; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(s[i]))) << s;
  }
  const auto korean = ui::RevealText({}, Chars("가나다라"), 0.5f, Chars("영일"));
  EXPECT_EQ(Chars(korean).size(), 4u);
  // Each of these syllables takes three bytes in UTF-8, so six bytes are the two that are revealed
  // at 0.5 of four.
  EXPECT_EQ(korean.substr(0, 6), "가나");
}

TEST_F(UiTween, TextTweenRevealsOverItsDuration) {
  Text* text = MakeRect(box, "ClearTime_Text")->AddComponent<Text>();
  text->SetText("??:??:??");
  // The target holds no digits, so a digit in the text can only be a place that is still
  // scrambled.
  Tween t = Tweens::TextTo(*text, "WXYZ:ABC", 1.5f, ui::kDigits).SetEase(Ease::Linear);
  struct Step {
    int frame;  // of 1/60 s
    size_t shown;
  };
  // round(8 x elapsed / 1.5), sampled away from the rounding edges.
  const Step steps[] = {{6, 1}, {24, 2}, {45, 4}, {72, 6}, {84, 7}};
  int now = 0;
  for (const Step& s : steps) {
    // The table holds absolute frames, so only the difference is stepped. At frame 24, 0.4 s have
    // passed and 8 x 0.4 / 1.5 = 2.13 gives 2 characters.
    h.StepFrames(s.frame - now);
    now = s.frame;
    const std::string shown = text->GetText();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.substr(0, s.shown), std::string("WXYZ:ABC").substr(0, s.shown)) << s.frame;
    for (size_t i = s.shown; i < 8; ++i)
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(shown[i]))) << shown << " at frame " << s.frame;
  }
  // 84 frames are 1.4 s, so another 0.2 s passes the end at 1.5 s.
  h.StepSeconds(0.2f);
  EXPECT_EQ(text->GetText(), "WXYZ:ABC");
  EXPECT_FALSE(t.Active());
}

}  // namespace
