// A save killed at any moment never costs the file: a child process saves in a loop and is
// killed with SIGKILL at seeded random moments; after each kill the file must load, and its
// counter may only have grown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/app/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/persistence/Data_Manager.h"
#include "tests/persistence/SaveTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs in the child until it is killed.
[[noreturn]] void SaveForever(const fs::path& dir) {
  alarm(30);  // never outlive a parent that died before killing us
  eng::Harness::Options options;
  options.dataDir = dir;
  eng::Harness h(options);
  Data_Manager* data = Data_Manager::In();
  for (;;) {
    data->Plus_currentDATA("Player_Jump", "1");
    data->Save_CurrentData2Slot("0");
  }
}

TEST(SaveCrash, AFileSavedInALoopAndKilledAtAnyMomentAlwaysLoads) {
  const fs::path dir = fs::temp_directory_path() / ("goldleaf-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "goldleaf_0.dat";

  // A realistic amount of data, so each write takes a few blocks.
  Store start;
  start.Set("Player_Jump", {"0"});
  for (int stage = 1; stage <= 2; ++stage)
    for (int level = 1; level <= 10; ++level) {
      const std::string key = std::to_string(stage) + "_" + std::to_string(level);
      start.Ensure("Stage_Unlock_List").push_back(key);
      start.Set("Stage_ClearTime_" + key, {"23.41567"});
      start.Set("Stage_GoldLeaf_" + key, {"1"});
    }
  savetest::WriteBytes(file, savefile::EncodeFile(start, savefile::BuildKey()));

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(1000, 60000);
  float last = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(dir);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended early: " << status;

    Store now;
    ASSERT_NO_THROW(now = savefile::DecodeFile(savetest::ReadBytes(file), savefile::BuildKey()));
    EXPECT_EQ(now.size(), start.size());
    const std::optional<float> count = eng::ParseFloat(now.Find("Player_Jump")->front());
    ASSERT_TRUE(count.has_value());
    EXPECT_GE(*count, last);
    last = *count;
  }
  EXPECT_GT(last, 0) << "no save finished in any round";

  // And the game starts from it as from any file.
  {
    eng::Harness::Options options;
    options.dataDir = dir;
    eng::Harness h(options);
    Data_Manager* data = Data_Manager::In();
    EXPECT_TRUE(eng::Log::Contains("Load savedata."));
    EXPECT_EQ(eng::ParseFloat(data->Get_CurrentDATA("Player_Jump")), last);
  }
  fs::remove_all(dir);
}

}  // namespace
