// The game's log: two levels, lines written exactly as given (UTF-8), to standard error,
// to a log file in the data folder once one is opened, and to an in-memory capture for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Opens (appends to) the log file; lines go there from now on. Empty path closes it.
  static void OpenFile(const std::string& path);
  // Standard error echo; on by default, tests switch it off to keep output short.
  static void SetEcho(bool on);

  // Capture of every line since the last Clear, for tests and tools.
  static const std::vector<LogLine>& Captured();
  static void ClearCapture();
  // True when a captured line equals `text` exactly (any level, or the given one).
  static bool Contains(std::string_view text);
  static bool ContainsError(std::string_view text);
  // Number of captured lines that begin with `prefix`.
  static int CountPrefix(std::string_view prefix);
};

}  // namespace eng
