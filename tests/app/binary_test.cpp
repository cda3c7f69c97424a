// The built goldleaf program, run as a user would: help, version, bad command lines, and
// a headless run of the demo scene with a screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include "tests/support/ReadText.h"

namespace {
namespace fs = std::filesystem;

// The status stays -1 when there is no regular exit code to report.
struct Outcome {
  int status = -1;
  std::string out, err;
};

using testsupport::ReadText;

class Binary : public ::testing::Test {
 protected:
  // Each test gets its own folder. The process id separates test programs running at once and the
  // counter separates tests within one program, as in "goldleaf-bin-4711-2". An old folder of the
  // same name is removed first, because process ids come round again.
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() / ("goldleaf-bin-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Goldleaf(const std::string& args) const {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The paths added here are quoted for the shell, but args goes in as it is, so callers must
    // quote any path that may hold a space. Both outputs go to files that the next call
    // overwrites, which is why they are read into the Outcome at once.
    const std::string cmd =
        std::string("'") + GOLDLEAF_EXE + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(cmd.c_str());
    Outcome r;
    // system() returns a wait status, not the exit code itself: an exit with 2 arrives as 512 on
    // Linux. WEXITSTATUS has a meaning only if WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
  }
  // Points the program at a folder inside the test's own, so that a run does not touch the user's
  // data and TearDown removes what it wrote. SetUp does not create this folder.
  std::string Data() const { return "--data-dir '" + (dir_ / "data").string() + "'"; }

  fs::path dir_;
};

// Text without a line break is returned whole, because find() then gives npos.
std::string FirstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST_F(Binary, HelpAndVersionGoToStandardOutput) {
  const Outcome help = Goldleaf("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(FirstLine(help.out), "usage: goldleaf [options]");
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Outcome version = Goldleaf("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("goldleaf ") + GOLDLEAF_VERSION + " (" + GOLDLEAF_PACKAGE_ID + ")\n");
}

TEST_F(Binary, BadCommandLinesExitWithStatusTwoAndTheUsage) {
  const std::pair<std::string, std::string> cases[] = {
      {"--bogus", "goldleaf: unknown option --bogus"},
      {"--headless --frames abc", "goldleaf: --frames: expected a whole number of 1 or more, got \"abc\""},
      {"--seconds 2", "goldleaf: --seconds needs --headless"},
  };
  for (const auto& [args, line] : cases) {
    const Outcome r = Goldleaf(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(FirstLine(r.err), line) << args;
    EXPECT_NE(r.err.find("usage: goldleaf"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the program reads it. The fault is on the second line, hence the ":2:" expected below.
  std::ofstream(dir_ / "bad.txt") << "0.5 jump\n1 hop\n";
  const Outcome script = Goldleaf("--headless --input '" + (dir_ / "bad.txt").string() + "'");
  EXPECT_EQ(script.status, 2);
  EXPECT_EQ(FirstLine(script.err), "goldleaf: " + (dir_ / "bad.txt").string() +
                                       ":2: unknown action \"hop\" (jump, back, tap, down, move, up, click, scene)");
}

TEST_F(Binary, MissingSceneCannotStart) {
  const Outcome r = Goldleaf("--headless --frames 2 --scene No_Such_Scene " + Data());
  // Status 1 is for a run that could not do its work; status 2 is kept for a command line or
  // script that is wrong.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no such scene \"No_Such_Scene\""), std::string::npos) << r.err;
}

TEST_F(Binary, HeadlessScreenshotOfTheDemoIsDrawnAndTheSameEveryRun) {
  // The folder "shots" does not exist yet, so the second run also shows that the program makes it.
  const fs::path a = dir_ / "a.png", b = dir_ / "shots" / "b.png";
  const Outcome first =
      Goldleaf("--headless --scene Demo --screenshot '" + a.string() + "' --at 0.5 --stats " + Data());
  ASSERT_EQ(first.status, 0) << first.err;
  // Half a second at 60 frames a second makes a run of 30 frames.
  EXPECT_EQ(FirstLine(first.out).rfind("frames 30: median ", 0), 0u) << first.out;
  const Outcome second = Goldleaf("--headless --scene Demo --screenshot '" + b.string() + "' --at 0.5 " + Data());
  ASSERT_EQ(second.status, 0) << second.err;
  // Compares the files byte for byte, so the PNG encoding has to be repeatable as well as the
  // picture.
  EXPECT_EQ(ReadText(a), ReadText(b)) << "a seeded headless run draws the same picture";

  SDL_Surface* png = IMG_Load(a.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 1600);
  EXPECT_EQ(png->h, 900);
  // Converting to a format of 4 bytes a pixel allows the Uint32 access below, whatever format the
  // PNG loaded as.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  std::set<Uint32> colours;
  // Samples a grid of 60 rows by 107 columns, 6420 pixels. The pitch is in bytes, so dividing it
  // by 4 gives the step from row to row in pixels.
  for (int y = 0; y < 900; y += 15)
    for (int x = 0; x < 1600; x += 15) colours.insert(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]);
  EXPECT_GT(colours.size(), 200u) << "sprites, texts and the sky, not an empty frame";
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
}

TEST_F(Binary, ScreenshotThatCannotBeWrittenFailsTheRun) {
  // A folder already holds the screenshot's name, so no file can be written there, whatever rights
  // the user has.
  fs::create_directories(dir_ / "taken.png");
  const Outcome r =
      Goldleaf("--headless --scene Demo --frames 3 --screenshot '" + (dir_ / "taken.png").string() + "' " + Data());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Screenshot failed: "), std::string::npos) << r.err;
}

// Surroundings that cannot work end the run with the status docs/cli.md gives, never as a
// success: a data folder that holds nothing, a screenshot not written to the last byte, numbers
// no run can have and --input files that are no script.
TEST_F(Binary, SurroundingsThatCannotWorkAreNoSuccess) {
  std::ofstream(dir_ / "a file") << "x";
  fs::create_directories(dir_ / "folder");
  {
    // The block closes the stream before the program runs. The file has 500000 lines of 9 bytes,
    // 4500000 bytes in all, just over the 4194304 bytes of 4 MiB.
    std::ofstream big(dir_ / "big.txt");
    for (int i = 0; i < 500000; ++i) big << "0.5 jump\n";
  }
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const std::string file = (dir_ / "a file").string();
  // On Linux /dev/full opens normally and fails only when written to, which tests that write
  // errors are noticed. /dev/zero can be read without end, so it has to be refused for what it is
  // and not by its size.
  const Case cases[] = {
      {"--headless --frames 2 --scene Demo --data-dir '" + file + "'", 1, "is not a folder"},
      {"--headless --frames 2 --scene Demo --data-dir /dev/null", 1, "is not a folder"},
      {"--headless --frames 2 --scene Demo --data-dir '" + file + "/sub'", 1, "cannot make the data folder"},
      {"--headless --frames 2 --scene Demo --screenshot /dev/full " + Data(), 1, "Screenshot failed: /dev/full"},
      {"--headless --seconds 1e300 " + Data(), 2, "--seconds: expected seconds"},
      {"--headless --seconds 0x10 " + Data(), 2, "--seconds: expected seconds"},
      {"--headless --screenshot a.png --at 1e300 " + Data(), 2, "--at: expected seconds"},
      {"--headless --input '" + (dir_ / "folder").string() + "' " + Data(), 2, "is not a file"},
      {"--headless --input /dev/zero " + Data(), 2, "is not a file"},
      {"--headless --input '" + (dir_ / "big.txt").string() + "' " + Data(), 2, "is larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Goldleaf(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A run that fails must not report a saved picture, nor get as far as creating save data.
    EXPECT_EQ(r.err.find("Screenshot saved"), std::string::npos);
    EXPECT_EQ(r.err.find("Create save data."), std::string::npos);
  }
}

}  // namespace
