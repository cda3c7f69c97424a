// The command line: what each option sets, and the errors that end the run with status 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameStats.h"

namespace {
using eng::ParseCommandLine;

TEST(CommandLine, DefaultsAndEveryOption) {
  // The second argument is the scene to use when the line names none. The list holds only the
  // options, without the program's name.
  const auto none = ParseCommandLine({}, "Intro");
  ASSERT_TRUE(none.Ok());
  EXPECT_EQ(none.options.scene, "Intro");
  EXPECT_FALSE(none.options.headless);
  EXPECT_EQ(none.options.seed, 12345u);

  // Mixes both spellings, a value as the next argument and a value after an equals sign, since
  // they must give the same result.
  const auto all = ParseCommandLine({"--scene", "Main", "--data-dir", "/tmp/d", "--headless", "--seconds", "2.5",
                                     "--input", "in.txt", "--screenshot", "s.png", "--at=1.25", "--seed=7", "--stats"});
  ASSERT_TRUE(all.Ok()) << all.error;
  const eng::AppOptions& o = all.options;
  EXPECT_EQ(o.scene, "Main");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.headless);
  // The option is an optional, and value_or turns a missing one into 0, so the check fails with a
  // readable number instead of an exception.
  EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
  EXPECT_EQ(o.inputFile, "in.txt");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_DOUBLE_EQ(o.at.value_or(0), 1.25);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.stats);
  EXPECT_TRUE(ParseCommandLine({"--fullscreen"}).options.fullscreen);
  EXPECT_EQ(none.options.width, 1600);
  EXPECT_EQ(none.options.height, 900);
  const auto sized = ParseCommandLine({"--headless", "--size=1200x900"});
  ASSERT_TRUE(sized.Ok()) << sized.error;
  EXPECT_EQ(sized.options.width, 1200);
  EXPECT_EQ(sized.options.height, 900);
  // Help and version win over whatever else is wrong with the line.
  EXPECT_TRUE(ParseCommandLine({"--seconds", "3", "--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, HeadlessLengthAndScreenshotFrame) {
  struct Case {
    std::vector<std::string> args;
    long frames, shot;
  };
  // Lengths are counted at 60 frames a second: 2 s are 120 frames, and 0.01 s, less than one
  // frame, still runs 1. Without a length the run takes 600 frames, or ends at the screenshot if
  // --at is given, so 1.5 gives 90. Without --at the picture is taken on the last frame. Time 0
  // means frame 1, as frames count from 1.
  const Case cases[] = {
      {{"--headless"}, 600, 0},
      {{"--headless", "--frames", "90"}, 90, 0},
      {{"--headless", "--seconds", "2"}, 120, 0},
      {{"--headless", "--seconds", "0.01"}, 1, 0},
      {{"--headless", "--screenshot", "a.png"}, 600, 600},
      {{"--headless", "--screenshot", "a.png", "--at", "1.5"}, 90, 90},
      {{"--headless", "--screenshot", "a.png", "--at", "0"}, 1, 1},
      {{"--headless", "--seconds", "3", "--screenshot", "a.png", "--at", "1"}, 180, 60},
  };
  for (const Case& c : cases) {
    const auto cl = ParseCommandLine(c.args);
    ASSERT_TRUE(cl.Ok()) << cl.error;
    EXPECT_EQ(eng::HeadlessFrames(cl.options), c.frames) << c.args.back();
    // The rows without a screenshot carry 0 as a filler that is not compared.
    if (!cl.options.screenshot.empty()) {
      EXPECT_EQ(eng::ScreenshotFrame(cl.options), c.shot) << c.args.back();
    }
  }
}

TEST(CommandLine, BadLinesNameWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The upper limit for seconds keeps the frame count below 100 million: 1666666 s are 99999960
  // frames, while 1666667 s would be 100000020. Numbers must be plain digits, so "5e1", "0x10",
  // "+7" and " 5" are refused although common number parsers accept some of them. In the last row
  // --at 1 means frame 60, past the end of a run of 30.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument \"stray\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene="}, "--scene needs a value"},
      {{"--headless", "--seconds", "abc"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"abc\""},
      {{"--headless", "--seconds", "0"}, "--seconds: expected more than 0, got \"0\""},
      {{"--headless", "--seconds", "-1"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"-1\""},
      {{"--headless", "--frames", "1.5"}, "--frames: expected a whole number of 1 or more, got \"1.5\""},
      {{"--headless", "--seconds", "1e300"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"1e300\""},
      {{"--headless", "--seconds", "0x10"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"0x10\""},
      {{"--headless", "--seconds", "inf"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"inf\""},
      {{"--headless", "--seconds", "nan"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"nan\""},
      {{"--headless", "--seconds", " 5"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \" 5\""},
      {{"--headless", "--seconds", "1.5.2"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"1.5.2\""},
      {{"--headless", "--seconds", "1666667"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"1666667\""},
      {{"--headless", "--seconds", "5e1"},
       "--seconds: expected seconds (a plain decimal from 0 to 1666666), got \"5e1\""},
      {{"--headless", "--screenshot", "a.png", "--at", "1e300"},
       "--at: expected seconds (a plain decimal from 0 to 1666666), got \"1e300\""},
      {{"--headless", "--frames", " 7"}, "--frames: expected a whole number of 1 or more, got \" 7\""},
      {{"--headless", "--frames", "+7"}, "--frames: expected a whole number of 1 or more, got \"+7\""},
      {{"--headless", "--frames", "100000001"}, "--frames: expected a whole number of 1 or more, got \"100000001\""},
      {{"--headless", "--frames", "0"}, "--frames: expected a whole number of 1 or more, got \"0\""},
      {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 4294967295, got \"-3\""},
      {{"--seed", "4294967296"}, "--seed: expected a whole number from 0 to 4294967295, got \"4294967296\""},
      {{"--seconds", "3"}, "--seconds needs --headless"},
      {{"--frames", "3"}, "--frames needs --headless"},
      {{"--headless", "--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
      {{"--at", "2"}, "--at needs --screenshot"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window, not --headless"},
      {{"--size", "1600"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"1600\""},
      {{"--size", "1600x"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"1600x\""},
      {{"--size", "x900"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"x900\""},
      {{"--size", "1600x-9"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"1600x-9\""},
      {{"--size", "100x100"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"100x100\""},
      {{"--size", "9000x900"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"9000x900\""},
      {{"--size", "1.5x900"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"1.5x900\""},
      {{"--size", "1200x900x2"}, "--size: expected WIDTHxHEIGHT in pixels, each from 240 to 7680, like 1600x900, got \"1200x900x2\""},
      {{"--headless", "--stats=yes"}, "--stats takes no value"},
      {{"--headless", "--frames", "30", "--screenshot", "a.png", "--at", "1"},
       "--at is after the end of the run (30 frames of 1/60 s)"},
  };
  for (const Case& c : cases) {
    const auto cl = ParseCommandLine(c.args);
    // Compares the whole message, which does not yet have the "goldleaf: " that the program prints
    // before it. A good line would leave an empty error and fail here too.
    EXPECT_EQ(cl.error, c.error) << c.args.front();
  }
}

// A day's run at 60 frames a second holds no more than its first minute did, and its figures
// stay within one bucket of the exact ones.
TEST(FrameStats, MemoryStaysTheSameAsTheRunGoesOn) {
  eng::FrameStats stats;
  // One minute of frames, with 100 different times from 1.00 to 1.99 ms.
  for (int i = 0; i < 3600; ++i) stats.Add(0.001 + (i % 100) * 1e-5);
  const size_t minute = stats.MemoryBytes();
  std::vector<double> all;
  for (long i = 0; i < 24L * 3600 * 60; ++i) {
    // Every thousandth frame takes 50 ms. That is 0.1 percent of them, too few to reach the 99th
    // percentile, so they show only in the worst time.
    const double t = i % 1000 == 0 ? 0.050 : 0.001 + (i % 100) * 1e-5;
    stats.Add(t);
    // Keeps about 53000 of the 5184000 times for the exact figures. 97 shares no factor with 100
    // or 1000, so the sample does not fall into step with the pattern and meets all of its values.
    if (i % 97 == 0) all.push_back(t);
  }
  // Equality, not just a bound: a day of further frames may not add a single byte to the storage.
  EXPECT_EQ(stats.MemoryBytes(), minute);
  EXPECT_LT(minute, 96u * 1024);
  std::sort(all.begin(), all.end());
  const auto s = stats.Summarize();
  // The tolerance is relative, 1.1 percent of the exact median, because the summary works from
  // buckets and not from stored times.
  EXPECT_NEAR(s.median, all[all.size() / 2], all[all.size() / 2] * 0.011);
  EXPECT_NEAR(s.p99, all[static_cast<size_t>(all.size() * 0.99)], 0.0011 * 1.01);
  EXPECT_DOUBLE_EQ(s.worst, 0.050);
  // Both loops went into the same statistics, so the first minute is counted as well.
  EXPECT_EQ(stats.Count(), 3600u + 24u * 3600 * 60);
}

TEST(FrameStats, NearestRankPercentiles) {
  eng::FrameStats stats;
  // With no frames added the summary gives 0 rather than reading from an empty set.
  EXPECT_EQ(stats.Summarize().worst, 0);
  // Added from slowest to fastest, so the figures cannot depend on sorted input, and the first
  // frame is also the worst: 100 ms overall, 99 ms once it is left out.
  for (int ms = 100; ms >= 1; --ms) stats.Add(ms / 1000.0);
  const auto s = stats.Summarize();
  // Nearest rank picks a time that was really measured: the 50th of 100 is 50 ms, where averaging
  // the two middle ones would give 50.5 ms.
  EXPECT_DOUBLE_EQ(s.median, 0.050);
  EXPECT_DOUBLE_EQ(s.p90, 0.090);
  EXPECT_DOUBLE_EQ(s.p99, 0.099);
  EXPECT_DOUBLE_EQ(s.worst, 0.100);
  EXPECT_DOUBLE_EQ(s.worstAfterFirst, 0.099) << "the first frame, which carries the load, is left out";
  // Times go in as seconds and are reported in milliseconds with two decimals.
  EXPECT_EQ(stats.Report(),
            "frames 100: median 50.00 ms, p90 90.00 ms, p99 99.00 ms, worst 100.00 ms, worst after the first 99.00 ms");
  eng::FrameStats one;
  one.Add(0.5);
  // A single frame has none after it, so this figure is 0 and not the 0.5 s of the frame itself.
  EXPECT_EQ(one.Summarize().worstAfterFirst, 0);
}

}  // namespace
