/*
 * Takes log lines in through Write and passes them to an in-memory capture, standard error and an
 * open log file. These share one state object with the settings and the capture queries.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> captured;
  std::FILE* file = nullptr;
  bool echo = true;
};

LogState& State() {
  // Made on first use, so logging already works while other static objects are being constructed.
  static LogState s;
  return s;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Keep the capture bounded so a long soak run cannot grow without end.
  if (s.captured.size() >= 200000) s.captured.erase(s.captured.begin(), s.captured.begin() + 100000);
  s.captured.push_back({level, std::string(text)});
  const char* prefix = level == LogLevel::Error ? "[error] " : "";
  // The view need not end in a null character, so its length is passed along.
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    // Flushed per line, so that a crash does not lose the lines before it.
    std::fflush(s.file);
  }
}

void Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, even if the new one then fails to open.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  // Never through a link: a planted one would have the game append wherever it points.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
  struct stat st {};
  // The check is made on the open descriptor, not the path, so it judges the very thing that was
  // opened. On success the FILE owns the descriptor.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) s.file = ::fdopen(fd, "a");
  if (!s.file) {
    const int err = fd < 0 ? errno : EINVAL;
    if (fd >= 0) ::close(fd);
    // Printed directly because Log::Error would lock the mutex already held here. It appears even
    // with the echo off.
    std::fprintf(stderr, "[error] The log file %s is not written: %s\n", path.c_str(),
                 err == ELOOP    ? "it is a link"
                 : err == EINVAL ? "it is not a file"
                                 : std::strerror(err));
  }
}

void Log::SetEcho(bool on) { State().echo = on; }

// This is the live store, not a copy: later writes can move or drop its lines.
const std::vector<LogLine>& Log::Captured() { return State().captured; }

void Log::ClearCapture() {
  std::lock_guard lock(State().mutex);
  State().captured.clear();
}

bool Log::Contains(std::string_view text) {
  for (const auto& l : State().captured)
    if (l.text == text) return true;
  return false;
}

bool Log::ContainsError(std::string_view text) {
  for (const auto& l : State().captured)
    if (l.level == LogLevel::Error && l.text == text) return true;
  return false;
}

int Log::CountPrefix(std::string_view prefix) {
  int n = 0;
  // A line shorter than the prefix yields a shorter piece and does not match; an empty prefix
  // counts every captured line.
  for (const auto& l : State().captured)
    if (std::string_view(l.text).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

}  // namespace eng
