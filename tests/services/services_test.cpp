// Achievements and leaderboards through our game-services client.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "game/services/GooglePlay_Manager.h"
#include "game/services/ServicesScreen.h"

namespace {

namespace fs = std::filesystem;

// Boots on the game's own assets (for the configured identifier lists) with a data folder
// that outlives one engine, so a restart can read back what the last run stored.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep parallel runs and neighbouring tests out of
    // each other's store.
    data_ = fs::temp_directory_path() / ("goldleaf-services-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, so each test begins with
    // no sign-in, unlocks or scores.
    fs::remove_all(data_);
    Boot();
  }
  // The engine goes first, since its store lives in the folder that is then deleted.
  void TearDown() override {
    h_.reset();
    fs::remove_all(data_);
  }
  void Boot() {
    // The old engine must be gone before the new one is built. Assigning to h_ alone would
    // construct the new one while the old one still had the same data folder in use. The folder is
    // left untouched, which makes a second Boot a restart.
    h_.reset();
    eng::Harness::Options o;
    o.dataDir = data_;
    h_ = std::make_unique<eng::Harness>(o);
  }
  // Looked up on each call because Boot replaces the engine; a reference kept across a Boot would
  // point into the old one.
  GooglePlay_Manager& G() { return *GooglePlay_Manager::In(); }
  eng::GameServices& Client() { return eng::GameServices::Get(); }

  fs::path data_;
  std::unique_ptr<eng::Harness> h_;
};

TEST_F(Services, TheTemplateConfiguresEveryAchievementAndALeaderboardPerLevel) {
  for (const char* name : {"1BossClear", "1BossNoDeathClear", "2BossClear", "1000Death", "100000Jump", "FirstGoldLeaf"})
    EXPECT_NE(GooglePlay_Manager::Lookup(G().AchieveID_List, name), nullptr) << name;
  for (const char* level : {"1_1", "1_2", "1_3", "1_4", "1_Boss", "2_1", "2_Boss"})
    EXPECT_NE(GooglePlay_Manager::Lookup(G().LeaderboardID_List, level), nullptr) << level;
  EXPECT_TRUE(Client().DebugLog());
  EXPECT_TRUE(Client().Active());
}

TEST_F(Services, LoginSignsInOnceAndLogsItsSuccess) {
  EXPECT_FALSE(G().IsLogin());
  G().Login();
  EXPECT_TRUE(G().IsLogin());
  EXPECT_TRUE(eng::Log::Contains("Google Login"));
  G().Login();  // already signed in: no request
  // The count stays at 1 after two logins, which shows the second one stopped before reaching the
  // client.
  EXPECT_EQ(Client().AuthenticationRequests(), 1);
  G().Logout();
  EXPECT_FALSE(G().IsLogin());
}

TEST_F(Services, AchievementsUnlockByNameAndUnknownNamesPostNothing) {
  G().Login();
  // The game posts by name, and the configured list turns it into the identifier the client
  // stores: "1BossClear" becomes "ach_boss1_clear".
  G().Post_Achievement("1BossClear");
  auto rec = Client().Achievement("ach_boss1_clear");
  ASSERT_TRUE(rec.has_value());
  EXPECT_DOUBLE_EQ(rec->progress, 100.0);
  EXPECT_FALSE(rec->unlockedAt.empty());
  EXPECT_TRUE(eng::Log::Contains("ach_boss1_clear"));  // the answer logs the identifier
  G().Post_Achievement("NoSuchAchievement");
  EXPECT_EQ(Client().Achievements().size(), 1u);
  // The achievement manager reaches the same client, so its unlock can be read back in the same
  // way.
  MyGoogleAchieve_Manager::In()->FirstGoldLeaf();
  EXPECT_TRUE(Client().Achievement("ach_first_gold_leaf").has_value());
}

TEST_F(Services, ScoresAreKeptLowestFirstAndEveryPostCounts) {
  G().Login();
  // Seconds become whole milliseconds, and the cast cuts the fraction off: 23456.7 is stored as
  // 23456, not 23457.
  G().Post_Leaderboard("1_1", static_cast<std::int64_t>(23.4567f * 1000));
  G().Post_Leaderboard("1_1", 19000);
  G().Post_Leaderboard("1_1", 30000);
  G().Post_Leaderboard("9_9", 1000);  // no such board: nothing
  auto scores = Client().Scores("lb_level_1_1");
  // All three posts are kept, not just the best. The size is asserted first because the lines
  // below index into the list.
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].value, 19000);
  EXPECT_EQ(scores[1].value, 23456);
  EXPECT_EQ(scores[2].value, 30000);
}

TEST_F(Services, NothingIsRecordedWhileSignedOut) {
  // Both names are configured, so the empty results come from being signed out and not from a
  // failed lookup.
  G().Post_Achievement("2BossClear");
  G().Post_Leaderboard("1_2", 5000);
  EXPECT_TRUE(Client().Achievements().empty());
  EXPECT_TRUE(Client().Scores("lb_level_1_2").empty());
}

TEST_F(Services, SignInUnlocksAndScoresSurviveARestart) {
  G().Login();
  G().Post_Achievement("1000Death");
  G().Post_Leaderboard("1_Boss", 61234);
  // Copied into a string before the restart, to be compared with what the next engine reads from
  // disk.
  const std::string unlockedAt = Client().Achievement("ach_1000_knockdowns")->unlockedAt;
  Boot();
  // Login is not called after the restart, so the signed-in state must come from the stored data.
  EXPECT_TRUE(G().IsLogin());
  EXPECT_EQ(Client().Achievement("ach_1000_knockdowns")->unlockedAt, unlockedAt);
  EXPECT_EQ(*Client().BestScore("lb_level_1_boss"), 61234);
  // The store is written ahead with full syncs: what was acknowledged is on disk.
  sqlite3* db = nullptr;
  // A second connection, opened beside the running engine, can check this because SQLite keeps WAL
  // mode in the database file itself.
  ASSERT_EQ(sqlite3_open((data_ / "services.db").string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
  // The column text belongs to the statement, so it is compared before this call; the statement
  // must be finalized before the connection can close.
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// A store that cannot open (here a folder stands where the database file belongs) makes
// sign-in fail, says why, and records nothing.
TEST_F(Services, SignInFailsAndSaysWhyWhenTheStoreCannotOpen) {
  h_.reset();
  fs::create_directories(data_ / "services.db");
  Boot();
  // Both start at the opposite of what is expected, so the callback has to set them. No frame is
  // stepped, so it must run before Authenticate returns.
  bool answered = false, success = true;
  Client().Authenticate([&](bool ok) {
    answered = true;
    success = ok;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(success);
  EXPECT_FALSE(G().IsLogin());
  EXPECT_TRUE(eng::Log::ContainsError("Game services: sign-in failed: the services database is not open"));
  G().Login();
  EXPECT_FALSE(G().IsLogin());
  EXPECT_FALSE(eng::Log::Contains("Google Login"));
}

TEST_F(Services, NamesWithQuotesAreDataNotSql) {
  G().Login();
  // If this text were pasted into the statement, the quote would end the string and the rest would
  // drop the table. The report after it and both counts need the table intact and the name stored
  // literally.
  Client().ReportScore(7, "x'); DROP TABLE scores; --", nullptr);
  Client().ReportScore(8, "lb_level_1_1", nullptr);
  EXPECT_EQ(Client().Scores("x'); DROP TABLE scores; --").size(), 1u);
  EXPECT_EQ(Client().Scores("lb_level_1_1").size(), 1u);
}

TEST_F(Services, TheScreensNameEachAchievementWithItsProgressAndListTimesAsTheGameWritesThem) {
  G().Login();
  G().Post_Achievement("FirstGoldLeaf");
  G().Post_Leaderboard("1_1", 83456);
  G().Post_Leaderboard("1_1", 5070);
  // Fixed counts for each name: one below its goal, one past it, and zero for the others.
  ServicesScreen::SetProgressSource([](const std::string& name) -> std::int64_t {
    return name == "1000Death" ? 12 : name == "100000Jump" ? 123456 : 0;
  });
  G().Show_Achievement();
  ServicesScreen* screen = G().gameObject().GetComponent<ServicesScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->Title(), "Achievements");
  EXPECT_EQ(screen->Subtitle(), "1 of 6 unlocked");
  ASSERT_EQ(screen->Rows().size(), AchievementCatalogue().size());
  for (const ServicesScreen::Row& row : screen->Rows()) {
    // No raw ids: every row has a name and a line saying what it asks.
    EXPECT_EQ(row.title.find_first_of("0123456789"), std::string::npos) << row.title;
    EXPECT_FALSE(row.detail.empty()) << row.title;
  }
  const auto row = [&](const char* name) {
    // Rows follow the catalogue's order, so the index found by name there also picks the row.
    for (size_t i = 0; i < AchievementCatalogue().size(); ++i)
      if (std::string(AchievementCatalogue()[i].name) == name) return screen->Rows()[i];
    // A fatal assertion cannot be used in a lambda that returns a value, so this records the
    // failure and an empty row is returned.
    ADD_FAILURE() << name;
    return ServicesScreen::Row{};
  };
  EXPECT_TRUE(row("FirstGoldLeaf").earned);
  EXPECT_EQ(row("FirstGoldLeaf").value, "Unlocked");
  EXPECT_FALSE(row("1BossClear").earned);
  EXPECT_EQ(row("1BossClear").value, "Locked");
  EXPECT_EQ(row("1000Death").value, "12 / 1,000");
  EXPECT_EQ(row("100000Jump").value, "100,000 / 100,000");  // counts past the goal read as done

  G().Show_Leaderboard("1_1");
  EXPECT_EQ(screen->Title(), "Level 1-1");
  // Times are minutes, seconds and hundredths, with the last digit cut off: 5070 ms is 00:05:07
  // and 83456 ms is 01:23:45. The lower time is the best although it was posted second.
  EXPECT_EQ(screen->Subtitle(), "Your best 00:05:07  -  rank 1 of 2 times");
  ASSERT_EQ(screen->Rows().size(), 2u);
  EXPECT_EQ(screen->Rows()[0].title, "1.   00:05:07");
  EXPECT_EQ(screen->Rows()[1].title, "2.   01:23:45");
  // Tells whether a screen was open to close, so the second call below answers false.
  EXPECT_TRUE(ServicesScreen::CloseOpen());
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(ServicesScreen::CloseOpen());
  // A configured board without scores still opens with its title and no rows, unlike the unknown
  // level below, which shows no screen at all.
  G().Show_Leaderboard("1_Boss");
  EXPECT_EQ(screen->Title(), "Stage 1 Boss");
  EXPECT_TRUE(screen->Rows().empty());
  screen->Close();
  const int shown = Client().ScreensShown();
  G().Show_Leaderboard("no such level");
  EXPECT_EQ(Client().ScreensShown(), shown);
  // The source is set on the class and not on one screen, so it would otherwise carry over into
  // later tests.
  ServicesScreen::SetProgressSource(nullptr);
}

}  // namespace
