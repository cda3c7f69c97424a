/*
 * Keeps a sign-in flag, achievement progress and scores in one SQLite database, and runs the
 * callback of a sign-in or report before that call returns. The constructor opens the file, makes
 * the tables and then reads the stored sign-in, which both kinds of report require. Queries go
 * through a scoped prepared statement, while fixed setup SQL is executed directly. When the open
 * fails the connection stays null, so statements test false, writes answer false and reads come
 * back empty.
 */
#include "engine/services/GameServices.h"

#include <sqlite3.h>

#include <ctime>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// A prepared statement that finalises itself.
struct Statement {
  // Null when there is no connection or the SQL fails to prepare; test it through operator bool
  // before binding or stepping.
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  // Finalising a null statement does nothing, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary such as the result
  // of NowUtc() may be passed. Parameters count from 1, result columns from 0.
  void Bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  void Bind(int i, double v) { sqlite3_bind_double(s, i, v); }
  void Bind(int i, std::int64_t v) { sqlite3_bind_int64(s, i, v); }
  std::string Text(int col) const {
    // SQLite returns null for an SQL NULL, and its buffer does not outlive the row, hence the copy
    // into a string.
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
};

std::string NowUtc() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// One client per engine, dropped with it.
struct ServicesHolder : EngineSystem {
  std::unique_ptr<GameServices> client;
};

}  // namespace

GameServices::GameServices(std::filesystem::path file) {
  std::error_code ec;
  // A bare file name has no parent to create. A failure lands in ec instead of throwing, and the
  // open below then reports the problem.
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
    Log::Error("Game services: cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // A failed open can still hand back a connection that has to be closed, but only after its
    // error message has been read.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Wait up to 2 seconds for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=FULL");
  // The CHECK limits the table to one row, which lets sign-in and sign-out overwrite it through ON
  // CONFLICT.
  Exec("CREATE TABLE IF NOT EXISTS player (id INTEGER PRIMARY KEY CHECK (id = 1), signed_in INTEGER NOT NULL)");
  Exec("CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress REAL NOT NULL, unlocked_at TEXT)");
  Exec("CREATE TABLE IF NOT EXISTS scores (n INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, "
       "value INTEGER NOT NULL, posted_at TEXT NOT NULL)");
  // Matches the filter and order of Scores(): one board's rows by value, with ties in order of n,
  // the row id.
  Exec("CREATE INDEX IF NOT EXISTS scores_by_board ON scores (leaderboard, value)");
  // Must follow the table creation, since it reads from player.
  LoadSignIn();
}

// Statements live only inside single calls, so none is left open to make the close fail. Closing
// null does nothing.
GameServices::~GameServices() { sqlite3_close(db_); }

GameServices& GameServices::Get() {
  ServicesHolder& h = Engine::Current().System<ServicesHolder>();
  if (!h.client) h.client = std::make_unique<GameServices>(Engine::Current().GetPlatform().dataDir / "services.db");
  return *h.client;
}

bool GameServices::Exec(const char* sql) {
  if (!db_) return false;
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Error(std::string("Game services: ") + (err ? err : "error"));
    // SQLite allocated the message, so it must be released with sqlite3_free, after it has been
    // logged.
    sqlite3_free(err);
    return false;
  }
  return true;
}

void GameServices::LoadSignIn() {
  Statement q(db_, "SELECT signed_in FROM player WHERE id = 1");
  // On a new database there is no row, and the flag keeps its default of false.
  if (q && sqlite3_step(q.s) == SQLITE_ROW) signedIn_ = sqlite3_column_int(q.s, 0) != 0;
}

// Counts the request even when it fails. The flag in memory is raised only once the row is
// written; a failure leaves it as it was.
void GameServices::Authenticate(const std::function<void(bool)>& done) {
  ++authRequests_;
  // Without its store the service cannot keep a sign-in, so signing in fails, and says why.
  bool ok = false;
  if (!db_) {
    Log::Error("Game services: sign-in failed: the services database is not open");
  } else {
    Statement q(db_, "INSERT INTO player (id, signed_in) VALUES (1, 1) ON CONFLICT(id) DO UPDATE SET signed_in = 1");
    ok = q && sqlite3_step(q.s) == SQLITE_DONE;
    if (!ok) Log::Error(std::string("Game services: sign-in failed: ") + sqlite3_errmsg(db_));
  }
  if (ok) signedIn_ = true;
  if (debugLog_) Log::Info(std::string("[GameServices] authenticate: ") + (ok ? "success" : "failure"));
  if (done) done(ok);
}

bool GameServices::IsAuthenticated() const { return signedIn_; }

void GameServices::SignOut() {
  // Cleared before the write and whatever its result, so reports are refused from here on.
  signedIn_ = false;
  Statement q(db_, "INSERT INTO player (id, signed_in) VALUES (1, 0) ON CONFLICT(id) DO UPDATE SET signed_in = 0");
  if (q) sqlite3_step(q.s);
  if (debugLog_) Log::Info("[GameServices] signed out");
}

// The upsert merges each report with the stored row. Reports of 40, 100 and 60 leave progress at
// 40, 100 and 100; unlocked_at is NULL after the first, set by the second and kept by the third,
// because COALESCE prefers the stored time. Without a sign-in nothing is written and the answer is
// false.
void GameServices::ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& done) {
  bool ok = false;
  if (signedIn_ && db_) {
    // Clamped before binding, so 130 is stored as 100 and also meets the unlock test in the SQL.
    const double p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Progress only grows; the first unlock time is kept.
    Statement q(db_,
                "INSERT INTO achievements (id, progress, unlocked_at) VALUES (?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 END) "
                "ON CONFLICT(id) DO UPDATE SET progress = MAX(progress, excluded.progress), "
                "unlocked_at = COALESCE(unlocked_at, excluded.unlocked_at)");
    if (q) {
      q.Bind(1, id);
      q.Bind(2, p);
      q.Bind(3, NowUtc());
      ok = sqlite3_step(q.s) == SQLITE_DONE;
    }
  }
  if (debugLog_) Log::Info("[GameServices] achievement " + id + ": " + (ok ? "success" : "failure"));
  if (done) done(ok);
}

// A plain insert with no conflict rule: posting the same value twice gives two rows.
void GameServices::ReportScore(std::int64_t value, const std::string& leaderboard, const std::function<void(bool)>& done) {
  bool ok = false;
  if (signedIn_ && db_) {
    Statement q(db_, "INSERT INTO scores (leaderboard, value, posted_at) VALUES (?1, ?2, ?3)");
    if (q) {
      q.Bind(1, leaderboard);
      q.Bind(2, value);
      q.Bind(3, NowUtc());
      ok = sqlite3_step(q.s) == SQLITE_DONE;
    }
  }
  if (debugLog_) Log::Info("[GameServices] score " + std::to_string(value) + " on " + leaderboard + ": " +
                           (ok ? "success" : "failure"));
  if (done) done(ok);
}

std::vector<AchievementRecord> GameServices::Achievements() const {
  std::vector<AchievementRecord> out;
  // COALESCE turns the NULL of a locked achievement into empty text.
  Statement q(db_, "SELECT id, progress, COALESCE(unlocked_at, '') FROM achievements ORDER BY id");
  while (q && sqlite3_step(q.s) == SQLITE_ROW) out.push_back({q.Text(0), sqlite3_column_double(q.s, 1), q.Text(2)});
  return out;
}

// Gives nullopt both for an id that was never reported and when the query cannot run.
std::optional<AchievementRecord> GameServices::Achievement(const std::string& id) const {
  Statement q(db_, "SELECT id, progress, COALESCE(unlocked_at, '') FROM achievements WHERE id = ?1");
  if (!q) return std::nullopt;
  q.Bind(1, id);
  if (sqlite3_step(q.s) != SQLITE_ROW) return std::nullopt;
  return AchievementRecord{q.Text(0), sqlite3_column_double(q.s, 1), q.Text(2)};
}

std::vector<ScoreRecord> GameServices::Scores(const std::string& leaderboard) const {
  std::vector<ScoreRecord> out;
  // Ordering by n after value lists equal scores in the order they were posted.
  Statement q(db_, "SELECT leaderboard, value, posted_at FROM scores WHERE leaderboard = ?1 ORDER BY value, n");
  if (!q) return out;
  q.Bind(1, leaderboard);
  while (sqlite3_step(q.s) == SQLITE_ROW) out.push_back({q.Text(0), sqlite3_column_int64(q.s, 1), q.Text(2)});
  return out;
}

std::optional<std::int64_t> GameServices::BestScore(const std::string& leaderboard) const {
  auto all = Scores(leaderboard);
  if (all.empty()) return std::nullopt;
  // Scores() sorts ascending, so the first row is the lowest value: 700 for a board holding 900
  // and 700.
  return all.front().value;
}

void GameServices::ShowAchievementsUI() {
  // Counted even when no callback is registered to draw the screen.
  ++screensShown_;
  if (showAchievements) showAchievements();
}

void GameServices::ShowLeaderboardUI(const std::string& leaderboard) {
  ++screensShown_;
  if (showLeaderboard) showLeaderboard(leaderboard);
}

}  // namespace eng
