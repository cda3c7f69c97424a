// Numbers as the game stores them in text.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/core/NumberText.h"

namespace {

struct FloatCase {
  float value;
  const char* text;
};

class FloatText : public ::testing::TestWithParam<FloatCase> {};

// The round trip is compared as text, because seven digits can lose part of the value: 12345678 is
// written "1.234568E+07", which reads back as 12345680 and still writes the same text.
TEST_P(FloatText, WritesSevenSignificantDigitsAndReadsBack) {
  const FloatCase c = GetParam();
  EXPECT_EQ(eng::FloatToText(c.value), c.text);
  auto back = eng::ParseFloat(c.text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(eng::FloatToText(*back), c.text);
}

// The rows sit on both sides of the change to exponent form: 9999999 stays plain while 1e7 becomes
// "1E+07", and 1e-4 stays "0.0001" while 1e-5 becomes "1E-05".
INSTANTIATE_TEST_SUITE_P(
    Table, FloatText,
    ::testing::Values(FloatCase{3.0f, "3"}, FloatCase{12.5f, "12.5"}, FloatCase{23.41567f, "23.41567"},
                      FloatCase{0.1f + 0.2f, "0.3"}, FloatCase{-2.5f, "-2.5"}, FloatCase{1234567.0f, "1234567"},
                      FloatCase{0.1234567f, "0.1234567"}, FloatCase{1.0f / 3.0f, "0.3333333"},
                      FloatCase{2.0f / 3.0f, "0.6666667"}, FloatCase{1e7f, "1E+07"}, FloatCase{12345678.0f, "1.234568E+07"},
                      FloatCase{1e-5f, "1E-05"}, FloatCase{1e-4f, "0.0001"}, FloatCase{1.5e-5f, "1.5E-05"},
                      FloatCase{0.0f, "0"}, FloatCase{100.0f, "100"}, FloatCase{9999999.0f, "9999999"}));

TEST(FloatText, ParsingIgnoresTheMachineLocaleAndRejectsWhatIsNotANumber) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, since a later setlocale call may overwrite the text the pointer refers to.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, where one is installed
  EXPECT_EQ(eng::FloatToText(12.5f), "12.5");
  EXPECT_FLOAT_EQ(*eng::ParseFloat("12.5"), 12.5f);
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Parsing must use up the whole text, so "1.5x" gives no value rather than 1.5; spaces around a
  // number are accepted.
  for (const char* bad : {"", "abc", "1,5", "1.5x", "--1"}) EXPECT_FALSE(eng::ParseFloat(bad).has_value()) << bad;
  EXPECT_FLOAT_EQ(*eng::ParseFloat(" 2 "), 2.0f);
  EXPECT_FLOAT_EQ(*eng::ParseFloat("1E+07"), 1e7f);
}

TEST(FixedFormats, PaddingAndDecimals) {
  EXPECT_EQ(eng::Pad2(7), "07");
  // The width is a minimum, so longer numbers are not cut.
  EXPECT_EQ(eng::Pad2(123), "123");
  EXPECT_EQ(eng::PadDigits(7, 3), "007");
  EXPECT_EQ(eng::FixedText(0.5, 2), "0.50");
  EXPECT_EQ(eng::FixedText(2.0 / 3.0, 2), "0.67");
  EXPECT_EQ(*eng::ParseInt("15"), 15);
  EXPECT_FALSE(eng::ParseInt("15.5").has_value());
}

}  // namespace
