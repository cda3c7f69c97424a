/*
 * Turns the argument list into AppOptions and readies the two paths that need the file system: the
 * --input text and the data folder. ParseCommandLine works in two steps: its loop checks each
 * value by itself, numbers through ParseSeconds and ParseWhole, and the tests after the loop
 * compare options with each other, so their order on the line does not matter there.
 * HeadlessFrames and ScreenshotFrame turn times into frame counts and fall back on each other when
 * their own option is missing. Failures come back as text, in CommandLine::error or an `error`
 * parameter; nothing here prints or exits.
 */
#include "engine/app/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// "\"text\"": appended piece by piece, as g++ 12 warns falsely on `"\"" + s + "\""` in Release.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// The usage text and the error for a late --at spell this rate out as 1/60 s, so they have to
// change with it.
constexpr double kFrameRate = 60.0;
// The longest run the frame counts can hold (as many frames as --frames allows).
constexpr long long kMaxFrames = 100000000;
// About 1666666.67 s; the error text for --seconds and --at shows the whole part.
constexpr double kMaxSeconds = kMaxFrames / kFrameRate;
// Sides of --size: a phone's smallest landscape height up to an 8K screen.
constexpr long long kMinSide = 240, kMaxSide = 7680;

// Plain decimals only ("12", "0.5", ".25"): strtod alone would also take "0x10", "1e300",
// "inf" and "nan", none of which a person means as seconds.
bool ParseSeconds(const std::string& text, double& out) {
  size_t digits = 0, dots = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++dots;
    else
      return false;
  }
  // "." and "" hold no digit and fail here. The cap of 12 counts zeros too, so "0.0000000000001"
  // with its 14 digits is refused.
  if (digits == 0 || dots > 1 || digits > 12) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // strtod expects the decimal point of the current locale; where that is a comma, `end` stops at
  // the '.' and the text is refused rather than cut to its whole part.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > kMaxSeconds) return false;
  out = v;
  return true;
}

// Takes digits only, so signs, spaces and hex fail. At most 18 digits fit a long long whatever
// they are, so strtoll cannot overflow. `out` keeps its old value on failure.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

// Calls ScreenshotFrame only when `at` is set, and ScreenshotFrame calls back only when it is not,
// so the two cannot recurse without end.
long HeadlessFrames(const AppOptions& o) {
  if (o.frames) return *o.frames;
  // 0.51 s is 30.6 frames and runs 31. The 1e-6 stops rounding noise from adding a frame:
  // 6.0000000001 stays 6 instead of becoming 7. Even the shortest length runs one frame.
  if (o.seconds) return std::max(1L, static_cast<long>(std::ceil(*o.seconds * kFrameRate - 1e-6)));
  if (o.at) return ScreenshotFrame(o);
  return 600;
}

long ScreenshotFrame(const AppOptions& o) {
  // A windowed run has no last frame known beforehand; 0 matches no frame, as they count from 1.
  if (!o.at) return o.headless ? HeadlessFrames(o) : 0;
  // 0.5 s gives frame 30, the one that ends at that time; 0 s gives frame 1.
  return std::max(1L, static_cast<long>(std::ceil(*o.at * kFrameRate - 1e-6)));
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& startScene) {
  CommandLine out;
  AppOptions& o = out.options;
  o.scene = startScene;
  // Returns a copy of `out` with the options read so far, so beside a non-empty error the options
  // are incomplete.
  auto fail = [&out](std::string message) {
    out.error = std::move(message);
    return out;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits: "--scene=a=b" names the scene "a=b". An argument that does not
    // begin with "--" stays whole.
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const bool takesValue = name == "--scene" || name == "--data-dir" || name == "--seconds" || name == "--frames" ||
                            name == "--input" || name == "--screenshot" || name == "--at" || name == "--seed" ||
                            name == "--size";
    const bool isSwitch = name == "--headless" || name == "--fullscreen" || name == "--stats" || name == "--help" ||
                          name == "-h" || name == "--version";
    if (!takesValue && !isSwitch) {
      return fail(name.rfind('-', 0) == 0 ? "unknown option " + name : "unexpected argument \"" + name + "\"");
    }
    if (isSwitch) {
      if (inlineValue) return fail(name + " takes no value");
      if (name == "--headless") o.headless = true;
      if (name == "--fullscreen") o.fullscreen = true;
      if (name == "--stats") o.stats = true;
      if (name == "--help" || name == "-h") o.help = true;
      if (name == "--version") o.version = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like: "--scene --stats" names a scene
      // "--stats" and does not turn statistics on. The increment keeps the loop from reading it
      // again as an option.
      value = args[++i];
    } else {
      return fail(name + " needs a value");
    }
    // Catches "--scene=" as well as an empty next argument. An empty path in AppOptions means the
    // option was not given, so it must not come from the user.
    if (value.empty()) return fail(name + " needs a value");
    // A repeated option overwrites the earlier value, so the last one wins.
    if (name == "--scene") {
      o.scene = value;
    } else if (name == "--data-dir") {
      o.dataDir = value;
    } else if (name == "--input") {
      o.inputFile = value;
    } else if (name == "--screenshot") {
      o.screenshot = value;
    } else if (name == "--seconds" || name == "--at") {
      double s = 0;
      if (!ParseSeconds(value, s))
        return fail(name + ": expected seconds (a plain decimal from 0 to " +
                    std::to_string(static_cast<long long>(kMaxSeconds)) + "), got \"" + value + "\"");
      // Zero is a valid --at, meaning the first frame, but not a run length.
      if (name == "--seconds" && s <= 0) return fail("--seconds: expected more than 0, got \"" + value + "\"");
      (name == "--seconds" ? o.seconds : o.at) = s;
    } else if (name == "--frames") {
      long long n = 0;
      if (!ParseWhole(value, 1, kMaxFrames, n))
        return fail("--frames: expected a whole number of 1 or more, got \"" + value + "\"");
      o.frames = static_cast<long>(n);
    } else if (name == "--seed") {
      long long n = 0;
      // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
      if (!ParseWhole(value, 0, 4294967295LL, n))
        return fail("--seed: expected a whole number from 0 to 4294967295, got \"" + value + "\"");
      o.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--size") {
      // Splits at the first 'x'. For "1600x900x2" the second part is "900x2", which is not all
      // digits and fails. Both sides are checked before either is stored.
      const size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(value.substr(0, x), kMinSide, kMaxSide, w) ||
          !ParseWhole(value.substr(x + 1), kMinSide, kMaxSide, h))
        return fail("--size: expected WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide) + ", like 1600x900, got \"" + value + "\"");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    }
  }
  // Help and version skip the checks between options, so "--help --seconds 5" still gives help; a
  // bad value has already failed in the loop.
  if (o.help || o.version) return out;
  if (!o.headless && (o.seconds || o.frames))
    return fail(std::string(o.seconds ? "--seconds" : "--frames") + " needs --headless");
  if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
  if (o.at && o.screenshot.empty()) return fail("--at needs --screenshot");
  if (o.headless && o.fullscreen) return fail("--fullscreen needs a window, not --headless");
  // "--seconds 1 --at 2" asks for frame 120 of 60 and is refused. With --at alone both calls give
  // the same frame, so the test passes.
  if (o.headless && o.at && ScreenshotFrame(o) > HeadlessFrames(o))
    return fail("--at is after the end of the run (" + std::to_string(HeadlessFrames(o)) + " frames of 1/60 s)");
  return out;
}

// `text` is set only when the end of the file is reached, so the caller gets either the text or an
// error, never part of a file. Every path after a successful open runs down to the one close.
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, std::string& error) {
  const std::string name = Quoted(file.string());
  // Opened without blocking, so that a FIFO or a device is looked at, not waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "--input: cannot read " + name + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::optional<std::string> text;
  // Asks about the open descriptor, not the path, so the checks hold for the very file that is
  // read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    error = "--input: cannot read " + name + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "--input: " + name + " is not a file";
  } else if (static_cast<std::uint64_t>(st.st_size) > kMaxInputBytes) {
    error = "--input: " + name + " is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB";
  } else {
    std::string out;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // A signal arrived before any data did; that is no failure, so the read is repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = "--input: cannot read " + name + ": " + std::strerror(errno);
        break;
      }
      if (n == 0) {
        // An empty file ends here at once and gives an empty string, which differs from no result.
        text = std::move(out);
        break;
      }
      // The size from fstat is not enough: a file can grow while it is read, and files under /proc
      // report 0 bytes.
      if (out.size() + static_cast<size_t>(n) > kMaxInputBytes) {
        error = "--input: " + name + " is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB";
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

bool PrepareDataDir(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  const std::string name = Quoted(dir.string());
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    // symlink_status looks at the name itself, not at a link's target, so a dangling link is
    // reported here as being in the way.
    if (fs::exists(fs::symlink_status(dir, ec))) {
      error = "the data folder " + name + " is not a folder";
      return false;
    }
    ec.clear();
    fs::create_directories(dir, ec);
    // create_directories also makes missing parents. Its return value tells only whether it made
    // something, so success is judged by `ec` and a second look.
    if (ec || !fs::is_directory(dir, ec)) {
      error = "cannot make the data folder " + name + ": " + (ec ? ec.message() : std::string("not a folder"));
      return false;
    }
  }
  // Making a file in a folder takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot keep files in the data folder " + name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The seed and size defaults in this text repeat the initial values in AppOptions and must change
// with them.
std::string UsageText(const std::string& program, const std::string& startScene) {
  return "usage: " + program + " [options]\n" +
         "  --scene NAME        start in scene NAME (default \"" + startScene + "\")\n" +
         "  --data-dir DIR      keep the save file and the log in DIR\n"
         "  --headless          run without a window or sound, 1/60 s per frame\n"
         "  --seconds S         with --headless: stop after S seconds\n"
         "  --frames N          with --headless: stop after N frames\n"
         "  --input FILE        play the timed actions of FILE (docs/input-format.md)\n"
         "  --screenshot FILE   write the frame shown at --at as a PNG\n"
         "  --at S              seconds after the start for --screenshot\n"
         "                      (default: the last frame)\n"
         "  --seed N            seed of the game's random numbers (default 12345)\n"
         "  --size WxH          window or headless picture size in pixels (default 1600x900)\n"
         "  --fullscreen        fill the screen\n"
         "  --stats             print frame-time statistics at the end\n"
         "  --help              print this help\n"
         "  --version           print the version\n";
}

}  // namespace eng
