/*
 * Checks time formatting through a table of texts and a few direct calls, from ordinary times to
 * damaged input.
 */
#include <gtest/gtest.h>

#include "game/foundation/TimeText.h"

namespace {

struct TimeCase {
  const char* in;
  const char* out;
};

class TimeTexts : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTexts, MinutesSecondsAndFlooredHundredths) {
  EXPECT_EQ(TimeText::String2Time(GetParam().in), GetParam().out);
}

// Two rows rest on float precision: 4.2 is held as about 4.1999998, so its hundredths floor to 19,
// and 99999999 becomes 100000000, which is 1666666 minutes and 40 seconds.
INSTANTIATE_TEST_SUITE_P(Table, TimeTexts,
                         ::testing::Values(TimeCase{"83.456", "01:23:45"}, TimeCase{"5.07", "00:05:07"},
                                           TimeCase{"42.5", "00:42:50"}, TimeCase{"4.2", "00:04:19"},
                                           TimeCase{"0", "00:00:00"}, TimeCase{"3600", "60:00:00"},
                                           TimeCase{"abc", ""}, TimeCase{"", ""},
                                           // A damaged best time reads as none, without overflowing.
                                           TimeCase{"1e30", "??:??:??"}, TimeCase{"-1e30", "??:??:??"},
                                           TimeCase{"1e9", "??:??:??"}, TimeCase{"99999999", "1666666:40:00"}));

TEST(TimeTexts, ThresholdsAndMilliseconds) {
  EXPECT_EQ(TimeText::Threshold2Time(15), "00:15");
  EXPECT_EQ(TimeText::Threshold2Time(75), "01:15");
  // Floored, not rounded: .4567 gives 45 where rounding would give 46.
  EXPECT_EQ(TimeText::Float2Time(23.4567f), "00:23:45");
  // 23456 ms is 23.456 s, and the last 6 ms are dropped.
  EXPECT_EQ(TimeText::Millis2Time(23456), "00:23:45");
}

}  // namespace
