// The built game, driven by an input file of taps at screen positions only: the menu, a clear
// and its window, the menu's tab closed and opened, a second level paused, resumed, retried
// and left (no, then yes), and two game overs, one retried and one left to the menu.
#ifdef GOLDLEAF_EXE
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/app/Harness.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneManager.h"
#include "game/persistence/Data_Manager.h"
#include "tests/support/ReadText.h"

namespace {
namespace fs = std::filesystem;

using testsupport::ReadText;

TEST(WholeLoop, ATappedSessionReachesEveryScreenAndSavesWhatHappened) {
  const fs::path dir = fs::temp_directory_path() / ("goldleaf-whole-loop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string input = std::string(GOLDLEAF_TEST_DIR) + "/frontend/inputs/whole_loop.txt";
  const std::string cmd = std::string("'") + GOLDLEAF_EXE + "' --headless --scene Main --seconds 240 --input '" + input +
                          "' --data-dir '" + (dir / "data").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                          (dir / "err").string() + "'";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string err = ReadText(dir / "err");
  EXPECT_EQ(err.find("the run ended before"), std::string::npos) << "every line of the file is reached";
  EXPECT_EQ(err.find("Input line"), err.find("Input line 5: scene Main started")) << "no tap went astray";

  // Every scene line was reached: each screen came when the taps before it asked for it.
  const std::string log = ReadText(dir / "data" / "goldleaf.log");
  const std::regex started(R"(Input line \d+: scene (\w+) started)");
  std::string scenes;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), started); it != std::sregex_iterator(); ++it)
    scenes += (*it)[1].str() + " ";
  EXPECT_EQ(scenes, "Main Level_1_1 Main Level_1_2 Level_1_2 Main Level_1_1 Level_1_1 Main ");

  // What the save file holds afterwards: the clear, the unlock and two knock-downs, no more.
  {
    eng::Harness::Options o;
    o.dataDir = dir / "data";
    eng::Harness h(o);
    ASSERT_TRUE(h.engine().Scenes().LoadNow("Main"));
    h.StepFrames(2);
    Data_Manager& data = *Data_Manager::In();
    EXPECT_FALSE(data.Get_CurrentDATA("Stage_ClearTime_1_1").empty());
    EXPECT_TRUE(data.IsContain_CurrentDATA("Stage_Unlock_List", "1_2"));
    EXPECT_EQ(eng::ParseInt(data.Get_CurrentDATA("Player_Death")).value_or(0), 2);
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
