// A new player's whole loop on the real scenes: the title, the opening skipped, the menu, the
// first level cleared with its recorded jumps, the menu again with the next level opening, and
// a second start of the game that reads that progress back from the save file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "game/frontend/Intro_Manager.h"
#include "game/frontend/Opening_Manager.h"
#include "game/play/Play_Manager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

// The trailing slash lets a test append a level button's name, or a path below it, straight onto
// this prefix.
constexpr const char* kLevels = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_1_Levels/";

// Depth first, the object itself before its children, so with repeated names the first one met on
// the way down wins. Active state is not looked at, so callers that need a visible object check
// that themselves. Null when the name is nowhere below t.
eng::GameObject* FindNamed(eng::Transform& t, const std::string& name) {
  if (t.gameObject().Name() == name) return &t.gameObject();
  for (eng::Transform* c : t.Children())
    if (eng::GameObject* found = FindNamed(*c, name)) return found;
  return nullptr;
}

// The game started twice on one data folder: each start is its own engine.
class Loop : public ::testing::Test {
 protected:
  // The process id keeps two runs of this test at the same time out of each other's save files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("goldleaf-loop-" + std::to_string(::getpid()));
  std::unique_ptr<eng::Harness> run;
  eng::Harness& H() { return *run; }
  void Start() {
    // The old engine must be gone before the next one is built. Assigning directly would construct
    // the second while the first was still alive on the same folder. References and pointers taken
    // from the earlier run are dead after this.
    run.reset();
    eng::Harness::Options o;
    o.dataDir = dir;
    run = std::make_unique<eng::Harness>(o);
  }
  // A folder left by an earlier run with the same id would make the player not new, so it is
  // emptied here. Start() itself leaves the folder alone, which is what lets a second start find
  // the progress.
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start();
  }
  void TearDown() override {
    // The engine goes first, so nothing is still using the folder when it is deleted.
    run.reset();
    std::filesystem::remove_all(dir);
  }
  Data_Manager& Data() { return *Data_Manager::In(); }
  Remember& Mem() { return *Remember::In(); }
  eng::GameObject& Find(const std::string& path) { return fronttest::FindPath(path); }
  bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
  bool ShownSelf(const std::string& path) { return Find(path).ActiveSelf(); }
  // Acts on the last message in the list, the one opened most recently. The ASSERTs return from
  // this helper only, but they still mark the test as failed.
  void AnswerNewest(bool yes) {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    ASSERT_FALSE(list.empty());
    auto* m = list.back()->GetComponent<Brindle::Message>();
    ASSERT_NE(m, nullptr);
    if (yes) m->Click_Yes(); else m->Click_No();
  }
  bool InScene(const char* name, float seconds = 5) {
    return H().StepUntil([&] { return H().engine().Scenes().ActiveName() == name; }, seconds);
  }
  void Click(const std::string& path) {
    ASSERT_EQ(eng::ui::Click(Find(path)), eng::ui::ClickResult::Clicked) << path;
  }
  void ToMenuAsANewPlayer() {
    ASSERT_TRUE(H().engine().Scenes().LoadNow("Intro"));
    ASSERT_TRUE(H().StepUntil([] { return eng::FindObjectOfType<Intro_Manager>()->STATE == "Title"; }, 4));
    Click("Canvas/Main_Title");
    ASSERT_TRUE(InScene("Opening"));
    // The skip button comes in one second after the opening starts, so an earlier click would not
    // reach it.
    H().StepSeconds(1.1f);
    Click("Canvas/Skip_Btn");
    // The skip click only raises the question; the scene changes after the yes.
    AnswerNewest(true);
    ASSERT_TRUE(InScene("Main"));
    H().StepFrames(2);
  }
};

TEST_F(Loop, NewPlayerClearsTheFirstLevelAndFindsItAfterARestart) {
  ToMenuAsANewPlayer();
  EXPECT_TRUE(ShownSelf("Canvas/Main_Window"));
  EXPECT_EQ(Data().Get_CurrentDATA("Is_ViewOpening"), "1");

  Click("Canvas/Main_Window/Play_Btn");
  H().StepSeconds(1);
  Click("Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Stage_Set/Stage_1/Cover");  // stage 1 starts selected
  H().StepSeconds(0.8f);
  ASSERT_TRUE(Shown(std::string(kLevels) + "Level_1"));
  EXPECT_TRUE(ShownSelf(std::string(kLevels) + "Level_2/Lock_Panel"));
  // The first click on a level button selects it and the second opens its info window, so the same
  // click is made twice with a pause for the animation.
  Click(std::string(kLevels) + "Level_1");
  H().StepSeconds(0.4f);
  Click(std::string(kLevels) + "Level_1");
  H().StepSeconds(0.6f);
  // Opening the info window puts the level's medal times into Remember. This is the real scene's
  // value; the small scene of the level tests uses 60.
  EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), "70");
  Click("Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/StageInfo_Window/StageInfo_Box/Start_Btn");
  ASSERT_TRUE(InScene("Level_1_1"));

  // The recorded jumps, timed from the level's first frame.
  const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/levels/inputs/Level_1_1.txt";
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::stringstream text;
  text << in.rdbuf();
  eng::InputScript script = eng::ParseInputScript(text.str(), file);
  ASSERT_TRUE(script.Ok()) << script.error;
  // Moves the script's zero back by one frame, to where the level's first frame began. With the
  // clock at 10.00 and frames of 0.02, start is 9.98, and an action recorded at 1.50 falls due at
  // 11.48.
  const double start = eng::Time::UnscaledNow() - H().FrameTime();
  for (auto& a : script.actions) a.time += start;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  H().engine().AddSystem(&player);
  Play_Manager* pm = Play_Manager::In();
  ASSERT_NE(pm, nullptr);
  // Waiting for either state ends a failed run at once instead of after the full 120 seconds; the
  // check below then accepts only Clear.
  ASSERT_TRUE(H().StepUntil([&] { return pm->STATE == "Clear" || pm->STATE == "End"; }, 120));
  H().engine().RemoveSystem(&player);
  ASSERT_EQ(pm->STATE, "Clear");
  // Copied while the level is still loaded, because pm is not to be used after the scene changes.
  // The restart at the end compares the saved time with this copy.
  const float time = pm->PlayTime;

  eng::GameObject* clearBtn = nullptr;
  ASSERT_TRUE(H().StepUntil([&] {
    // Searched again on each step, since the button counts only once it and its parents are
    // active. A root without the button leaves clearBtn null, and the test before && keeps that
    // null from being used.
    for (eng::GameObject* root : eng::Engine::Current().GetWorld().Roots())
      if ((clearBtn = FindNamed(root->transform(), "Clear_Btn")) && clearBtn->ActiveInHierarchy()) return true;
    return false;
  }, 10));
  ASSERT_EQ(eng::ui::Click(*clearBtn), eng::ui::ClickResult::Clicked);
  ASSERT_TRUE(InScene("Main"));

  // Back on the levels of stage 1: the medals come in, then the lock of level 2 opens.
  H().StepFrames(2);
  EXPECT_TRUE(Shown(std::string(kLevels) + "Level_1"));
  EXPECT_TRUE(ShownSelf("Canvas/Tab/Block_Screen"));
  EXPECT_TRUE(ShownSelf(std::string(kLevels) + "Level_2/Lock_Panel"));
  // The replay runs for about four seconds: medals after one, the lock starting to open after two,
  // and the screen block lifted two seconds later.
  H().StepSeconds(4.2f);
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block_Screen"));
  EXPECT_FALSE(ShownSelf(std::string(kLevels) + "Level_2/Lock_Panel"));
  EXPECT_TRUE(ShownSelf(std::string(kLevels) + "Level_1/Coin_Set/Gold_Coin"));
  EXPECT_TRUE(ShownSelf("Canvas/Decorations/Deco_Companion"));

  // The next level: pause and resume, retry from the pause menu, then back to the menu.
  Click(std::string(kLevels) + "Level_2");
  H().StepSeconds(0.4f);
  Click(std::string(kLevels) + "Level_2");
  H().StepSeconds(0.6f);
  Click("Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/StageInfo_Window/StageInfo_Box/Start_Btn");
  ASSERT_TRUE(InScene("Level_1_2"));
  // Kept to recognise the retry: the scene name is the same before and after, so only a different
  // manager shows that the level was really loaded again.
  Play_Manager* first = Play_Manager::In();
  ASSERT_TRUE(H().StepUntil([&] { return first->STATE == "Playing"; }, 5));
  // Paused with the back key: the HUD's pause button passes no flag to Active_Menu.
  H().PressBack();
  H().StepFrames(1);
  EXPECT_EQ(eng::Time::Scale(), 0);
  Click("HUD/Menu/Resume_Btn");
  H().StepFrames(1);
  EXPECT_EQ(eng::Time::Scale(), 1);
  H().PressBack();
  H().StepSeconds(0.6f);
  Click("HUD/Menu/Retry_Btn");
  ASSERT_TRUE(H().StepUntil([&] { return Play_Manager::In() && Play_Manager::In() != first &&
                                         Play_Manager::In()->STATE == "Playing"; }, 8));
  EXPECT_EQ(H().engine().Scenes().ActiveName(), "Level_1_2");
  H().PressBack();
  H().StepSeconds(0.6f);
  Click("HUD/Menu/Main_Btn");
  AnswerNewest(true);
  ASSERT_TRUE(InScene("Main"));
  H().StepFrames(2);
  EXPECT_TRUE(Shown(std::string(kLevels) + "Level_2"));  // back on the levels of stage 1
  // Level 2 was left without a clear, so there is no replay and nothing to block the screen for.
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Block_Screen"));
  EXPECT_EQ(eng::Time::Scale(), 1);

  // A second start of the game, on the same data folder.
  Start();
  {
    ASSERT_TRUE(H().engine().Scenes().LoadNow("Main"));
    H().StepFrames(2);
    Data_Manager& data = *Data_Manager::In();
    // Compared as text, so the expected value goes through FloatToText to get the same digits as
    // the stored one.
    EXPECT_EQ(data.Get_CurrentDATA("Stage_ClearTime_1_1"), eng::FloatToText(time));
    EXPECT_TRUE(data.IsContain_CurrentDATA("Stage_Unlock_List", "1_2"));
    EXPECT_EQ(data.Get_CurrentDATA("Is_ViewOpening"), "1");
    Main_Manager::In()->Click_Tab("Stage");
    H().StepSeconds(0.8f);
    // The stage is set by hand here and the level list is opened directly, in place of a click on
    // the stage's cover.
    Remember::In()->Set("Now_Stage", "1");
    StageTab_Manager::In()->Active_Level(true);
    auto* lv2 = FindNamed(Main_Manager::In()->_Tab->gameObject().transform(), "Level_2");
    ASSERT_NE(lv2, nullptr);
    EXPECT_FALSE(lv2->transform().Find("Lock_Panel")->gameObject().ActiveSelf());
  }
}

}  // namespace
