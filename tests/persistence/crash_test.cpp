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

// Runs in the child until it is killed; writes a byte to `ready` once its first save is done.
[[noreturn]] void SaveForever(const fs::path& dir, int ready) {
  alarm(30);  // never outlive a parent that died before killing us
  eng::Harness::Options options;
  options.dataDir = dir;
  eng::Harness h(options);
  Data_Manager* data = Data_Manager::In();
  for (bool first = true;; first = false) {
    data->Plus_currentDATA("Player_Jump", "1");
    data->Save_CurrentData2Slot("0");
    if (first && ::write(ready, "s", 1) != 1) _exit(3);
  }
}

TEST(SaveCrash, AFileSavedInALoopAndKilledAtAnyMomentAlwaysLoads) {
  const fs::path dir = fs::temp_directory_path() / ("goldleaf-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct RemoveAtEnd {
    fs::path dir;
    ~RemoveAtEnd() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } cleanup{dir};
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
  std::uniform_int_distribution<int> delayUs(0, 20000);
  float last = 0;
  const int rounds = 24;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForever(dir, ready[1]);
    }
    ::close(ready[1]);
    // Kill it somewhere inside its saving loop, not while it is still starting.
    char byte = 0;
    const bool saving = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(saving) << "the child ended before its first save";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended early: " << status;

    Store now;
    ASSERT_NO_THROW(now = savefile::DecodeFile(savetest::ReadBytes(file), savefile::BuildKey()));
    EXPECT_EQ(now.size(), start.size());
    const std::optional<float> count = eng::ParseFloat(now.Find("Player_Jump")->front());
    ASSERT_TRUE(count.has_value());
    EXPECT_GE(*count, last);
    last = *count;
  }
  EXPECT_GE(last, rounds) << "every round saved at least once";

  // And the game starts from it as from any file.
  {
    eng::Harness::Options options;
    options.dataDir = dir;
    eng::Harness h(options);
    Data_Manager* data = Data_Manager::In();
    EXPECT_TRUE(eng::Log::Contains("Load savedata."));
    EXPECT_EQ(eng::ParseFloat(data->Get_CurrentDATA("Player_Jump")), last);
  }
}

}  // namespace
