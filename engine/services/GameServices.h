// Our game-services client: a local player's sign-in, achievement unlocks with their time and
// every posted leaderboard score, kept in an SQLite database in the data folder so that they
// survive a restart (and a power cut: WAL with synchronous FULL). Answers arrive as callbacks
// on the main thread, like a platform client's would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace eng {

struct AchievementRecord {
  std::string id;
  double progress = 0;    // percent, 0..100
  std::string unlockedAt;  // UTC "YYYY-MM-DD HH:MM:SS" once complete, else empty
};

struct ScoreRecord {
  std::string leaderboard;
  std::int64_t value = 0;  // milliseconds for the game's clear times
  std::string postedAt;
};

class GameServices {
 public:
  // Opens (creates) the database at `file`. A database that cannot be opened leaves the
  // client working in memory only, with one error line.
  explicit GameServices(std::filesystem::path file);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  // The client of the running engine, on "<data folder>/services.db".
  static GameServices& Get();

  void SetDebugLog(bool on) { debugLog_ = on; }
  bool DebugLog() const { return debugLog_; }
  void Activate() { active_ = true; }
  bool Active() const { return active_; }

  // Signs the local player in; the answer is true when the sign-in was recorded.
  void Authenticate(const std::function<void(bool)>& done);
  bool IsAuthenticated() const;
  void SignOut();
  int AuthenticationRequests() const { return authRequests_; }

  // Records progress (0..100) for an achievement id; 100 unlocks it once, keeping its first
  // unlock time. The answer is false when not signed in or the store failed.
  void ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& done);
  // Records a score; every post is kept, the best is the lowest for time boards.
  void ReportScore(std::int64_t value, const std::string& leaderboard, const std::function<void(bool)>& done);

  std::vector<AchievementRecord> Achievements() const;
  std::optional<AchievementRecord> Achievement(const std::string& id) const;
  // Every score of a board, lowest first (the game's boards are times).
  std::vector<ScoreRecord> Scores(const std::string& leaderboard) const;
  std::optional<std::int64_t> BestScore(const std::string& leaderboard) const;

  // The screens the game opens; drawn by whoever registers to show them (the game's
  // services front), and counted so that headless runs can tell they were asked for.
  std::function<void()> showAchievements;
  std::function<void(const std::string& leaderboard)> showLeaderboard;
  void ShowAchievementsUI();
  void ShowLeaderboardUI(const std::string& leaderboard);
  int ScreensShown() const { return screensShown_; }

 private:
  bool Exec(const char* sql);
  void LoadSignIn();
  sqlite3* db_ = nullptr;
  bool debugLog_ = false;
  bool active_ = false;
  bool signedIn_ = false;
  int authRequests_ = 0;
  int screensShown_ = 0;
};

}  // namespace eng
