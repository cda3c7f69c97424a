// The markup rules and the load check that guard the game's SVG art.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tools/contactsheet/ArtCheck.h"
#include "tools/contactsheet/SvgLint.h"

namespace {

using contactsheet::CheckSvg;
using contactsheet::LintSvg;
using contactsheet::SvgSize;

// Feeds small SVG texts to the markup rules and to the load check, and compares the problems and
// sizes that come back. LintSvg reads the text alone, returning its problems and filling in the
// declared size; CheckSvg applies such rules first and then loads the picture, so it can also
// judge what was drawn. Most markup rules are rows of one table run by a single parameterised
// test. Size reading, loading and group opacity have tests of their own.
const std::string kHead = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)svg";

// Supplies a valid 40 by 20 root, so a row holds only the markup it is about. Rows about a faulty
// or unclosed root write their own text, because this helper always closes the root.
std::string Svg(const std::string& body) { return kHead + body + "</svg>"; }

// Puts one problem on each line, so a clean text gives an empty string and a row can look for its
// piece without knowing the order of the problems. The size is dropped.
std::string AllProblems(const std::string& text) {
  SvgSize size;
  std::string all;
  for (const std::string& p : LintSvg(text, size)) all += p + "\n";
  return all;
}

struct LintCase {
  const char* name;
  std::string text;
  const char* expected;  // a piece of the problem text; empty for a clean file
};

class LintTable : public ::testing::TestWithParam<LintCase> {};

TEST_P(LintTable, ReportsWhatTheLoaderWouldDropSilently) {
  const LintCase& c = GetParam();
  const std::string all = AllProblems(c.text);
  // A clean row must give no problem at all. A faulty row needs its piece somewhere in the text,
  // so a second complaint about the same markup does not fail it.
  if (std::string(c.expected).empty())
    EXPECT_EQ(all, "") << c.name;
  else
    EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << " gave:\n" << all;
}

// It names no gradientUnits, so its coordinates are relative to the painted shape's box and have
// to be percentages. The id "g" matters to two rows: url(#g) finds it, url(#h) does not.
const char* kGrad = R"svg(<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#fff"/>)svg"
                    R"svg(<stop offset="1" stop-color="#000"/></linearGradient></defs>)svg";

// The first three rows must pass; the others each carry a fault. Plain gradient numbers are fine
// under userSpaceOnUse, but without it cx="0.5" is reported although cy and r are percentages. An
// open group has two outcomes: a closing svg tag that meets it "closes <g>", while a text that
// just stops leaves it "never closed".
INSTANTIATE_TEST_SUITE_P(
    Markup, LintTable,
    ::testing::Values(
        LintCase{"clean", Svg(std::string(kGrad) + R"svg(<g transform="translate(2 2)"><rect width="9" height="9" fill="url(#g)"/></g>)svg"), ""},
        LintCase{"comment may mention anything", Svg(R"svg(<!-- a <text> note --><circle cx="5" cy="5" r="4" fill="#f00"/>)svg"), ""},
        LintCase{"user-space gradient with plain numbers",
                 Svg(R"svg(<defs><linearGradient id="u" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="20">)svg"
                     R"svg(<stop offset="0" stop-color="#fff"/></linearGradient></defs><rect width="9" height="9" fill="url(#u)"/>)svg"),
                 ""},
        LintCase{"text element", Svg("<text>hi</text>"), "<text> is not drawn"},
        LintCase{"filter attribute", Svg(R"svg(<rect width="4" height="4" filter="url(#f)"/>)svg"), "attribute filter is not allowed"},
        LintCase{"css class", Svg(R"svg(<rect class="a" width="4" height="4"/>)svg"), "attribute class is not allowed"},
        LintCase{"reference to another file", Svg(R"svg(<rect width="4" height="4" fill="url(other.svg#g)"/>)svg"), "must point at a gradient"},
        LintCase{"misspelt gradient id", Svg(std::string(kGrad) + R"svg(<rect width="4" height="4" fill="url(#h)"/>)svg"), "url(#h) names no gradient"},
        LintCase{"bounding-box gradient with plain numbers",
                 Svg(R"svg(<defs><radialGradient id="r" cx="0.5" cy="50%" r="50%"><stop offset="0" stop-color="#fff"/></radialGradient></defs>)svg"),
                 "gradient cx=\"0.5\" must be a percentage"},
        LintCase{"no viewBox", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)svg",
                 "has no viewBox"},
        LintCase{"no namespace", R"svg(<svg width="4" height="4" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)svg", "lacks xmlns"},
        LintCase{"viewBox of another size",
                 R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4" viewBox="0 0 8 8"><rect width="4" height="4"/></svg>)svg",
                 "viewBox size differs"},
        LintCase{"element never closed", kHead + "<g><rect width=\"4\" height=\"4\"/></svg>", "closes <g>"},
        LintCase{"file cut short", kHead + "<g>", "<g> is never closed"},
        LintCase{"root is not svg", R"svg(<g><rect width="4" height="4"/></g>)svg", "not <svg>"},
        LintCase{"attribute twice", Svg(R"svg(<rect width="4" width="5" height="4"/>)svg"), "given twice"},
        LintCase{"unquoted attribute", Svg("<rect width=4 height=\"4\"/>"), "not quoted"},
        LintCase{"content after the root", Svg("") + R"svg(<rect width="4" height="4"/>)svg", "after the root element ended"}),
    [](const ::testing::TestParamInfo<LintCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and each name once: "no
      // viewBox" becomes "no_viewBox". Two row names that differ only in punctuation would
      // therefore clash. The cast is needed because isalnum is undefined for a negative char.
      std::string s;
      for (char ch : std::string(info.param.name)) s += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

TEST(LintSvg, ReadsTheDeclaredSize) {
  SvgSize size;
  EXPECT_TRUE(LintSvg(Svg(R"svg(<rect width="4" height="4"/>)svg"), size).empty());
  EXPECT_EQ(size.width, 40);
  EXPECT_EQ(size.height, 20);
}

TEST(CheckSvg, LoadsAtItsOwnPixelSize) {
  // The opaque rectangle covers the whole picture, so the check for an invisible picture has
  // nothing to report.
  const auto check = CheckSvg(Svg(R"svg(<rect x="0" y="0" width="40" height="20" fill="#3B2A33"/>)svg"));
  EXPECT_TRUE(check.problems.empty());
  EXPECT_EQ(check.width, 40);
  EXPECT_EQ(check.height, 20);
}

TEST(CheckSvg, FailsAPictureThatDrawsNothing) {
  // Well formed but invisible: the game would show an empty sprite without a word.
  const auto check = CheckSvg(Svg(R"svg(<rect width="40" height="20" fill="none"/>)svg"));
  // Exactly one problem means that the markup rules had no complaint and the only one comes from
  // the loaded picture.
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_NE(check.problems[0].find("fully transparent"), std::string::npos);
}

TEST(CheckSvg, StopsAtMarkupProblemsBeforeLoading) {
  const auto check = CheckSvg(Svg("<text>x</text>"));
  ASSERT_FALSE(check.problems.empty());
  // The root declares a width of 40, so 0 shows that the size is filled in only when loading is
  // reached.
  EXPECT_EQ(check.width, 0);
}

}  // namespace

namespace {

// The game's loader fades each shape of a faded group on its own; a browser fades the group as
// one. They agree only when the group's shapes do not overlap.
TEST(LintSvg, FlagsOpacityOnAGroupOfOverlappingShapesOnly) {
  // The first pair of circles spans x 4 to 16 and 12 to 24 before the stroke, so they overlap; the
  // second pair, 7 to 13 and 27 to 33, does not. In the scaled rows the 4-wide rectangle starts at
  // 40: times 3 it ends at 52, past its neighbour's start at 50, but times 2 it ends at 48.
  // Opacity on the shapes themselves, or a group opacity of 1, is no group fade, so overlap is
  // allowed there.
  struct Case {
    const char* body;
    bool flagged;
  } cases[] = {
      {R"svg(<g opacity="0.8"><circle cx="10" cy="10" r="6" stroke="#000" stroke-width="2"/><circle cx="18" cy="10" r="6"/></g>)svg", true},
      {R"svg(<g opacity="0.8"><circle cx="10" cy="10" r="3"/><circle cx="30" cy="10" r="3"/></g>)svg", false},
      {R"svg(<g><circle cx="10" cy="10" r="6" opacity="0.8"/><circle cx="18" cy="10" r="6" opacity="0.8"/></g>)svg", false},
      // Places through nested moves and scales: these two meet only once the scale is applied.
      {R"svg(<g opacity="0.5"><g transform="translate(40 0) scale(3)"><rect x="0" y="0" width="4" height="4"/></g><rect x="50" y="0" width="4" height="4"/></g>)svg", true},
      {R"svg(<g opacity="0.5"><g transform="translate(40 0) scale(2)"><rect x="0" y="0" width="4" height="4"/></g><rect x="50" y="0" width="4" height="4"/></g>)svg", false},
      {R"svg(<g opacity="0.5"><path d="M0,0 L10,0 L10,10 Z"/><path d="M5,5 L15,5 L15,15 Z"/></g>)svg", true},
      {R"svg(<g opacity="1"><circle cx="10" cy="10" r="6"/><circle cx="12" cy="10" r="6"/></g>)svg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    contactsheet::SvgSize size;
    // These rows need a wider root than the shared 40 by 20 one, as their shapes reach x = 54.
    const auto problems = LintSvg(
        std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)") + c.body +
            "</svg>",
        size);
    bool flagged = false;
    // Only a problem that speaks of overlapping counts, so another complaint about the same markup
    // cannot pass for this one.
    for (const std::string& p : problems) flagged = flagged || p.find("overlapping") != std::string::npos;
    EXPECT_EQ(flagged, c.flagged);
  }
}

}  // namespace
