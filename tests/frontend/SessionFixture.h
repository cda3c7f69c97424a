// Whole sessions of play on the real scenes, driven as a player drives them: every button is
// tapped at its place on the screen through the real hit test, and a tap that a finger could
// not make (hidden, off the screen, covered, not taking taps) fails the test with the reason.
// The game can be started again on the same data folder, to read back what the save file holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/core/Api.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/frontend/Intro_Manager.h"
#include "game/persistence/Data_Manager.h"
#include "game/play/Play_Manager.h"
#include "tests/support/ReadText.h"

namespace session {

constexpr const char* kStageTab = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/";
constexpr const char* kLevels1 = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_1_Levels/";
constexpr const char* kStart = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/StageInfo_Window/StageInfo_Box/Start_Btn";

class Session : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("goldleaf-session-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<eng::Harness> run;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Start();
  }
  void TearDown() override {
    Stop();
    run.reset();
    std::filesystem::remove_all(dir);
  }
  // A new start of the game on the same data folder.
  void Start() {
    Stop();
    run.reset();
    eng::Harness::Options o;
    o.dataDir = dir;
    run = std::make_unique<eng::Harness>(o);
  }
  eng::Harness& H() { return *run; }
  Data_Manager& Data() { return *Data_Manager::In(); }
  Remember& Mem() { return *Remember::In(); }
  std::string Scene() { return H().engine().Scenes().ActiveName(); }
  std::string State() { return Play_Manager::In() ? Play_Manager::In()->STATE : std::string(); }

  eng::GameObject* Find(const std::string& path) { return eng::Engine::Current().GetWorld().FindByPath(path); }

  // What a finger on that object would do now.
  eng::ui::ClickResult TapResult(const std::string& path) {
    eng::GameObject* o = Find(path);
    return o ? eng::ui::CanTap(*o).result : eng::ui::ClickResult::Hidden;
  }
  bool Tappable(const std::string& path) { return TapResult(path) == eng::ui::ClickResult::Clicked; }
  // Waits until the object takes a tap (windows slide in), then taps it.
  void Tap(const std::string& path, float within = 3) {
    H().StepUntil([&] { return Tappable(path); }, within);
    ASSERT_EQ(TapResult(path), eng::ui::ClickResult::Clicked)
        << path << ": " << eng::ui::Describe(TapResult(path)) << " (in " << Scene() << ")" << Under(path);
    eng::ui::Click(*Find(path));
    H().StepFrames(1);
  }
  // What a tap at the object's centre reaches instead, for failure messages.
  std::string Under(const std::string& path) {
    eng::GameObject* o = Find(path);
    if (!o) return "";
    const eng::Vec2 p = eng::ui::CanTap(*o).point;
    eng::GameObject* hit = eng::ui::Raycast(p);
    if (!hit) return " at " + std::to_string(p.x) + "," + std::to_string(p.y);
    std::string name = hit->Name();
    for (eng::Transform* t = hit->transform().Parent(); t; t = t->Parent()) name = t->gameObject().Name() + "/" + name;
    return " at " + std::to_string(p.x) + "," + std::to_string(p.y) + ", where " + name + " takes the tap";
  }
  // A tap at a canvas point, as the input file's `tap X Y` gives it.
  void TapAt(eng::Vec2 p) {
    eng::Input::QueuePointer({eng::PointerPhase::Down, p});
    eng::Input::QueuePointer({eng::PointerPhase::Up, p});
    H().StepFrames(1);
  }
  bool InScene(const char* name, float seconds = 6) {
    return H().StepUntil([&] { return Scene() == name; }, seconds);
  }
  // The newest popup's yes or no button, tapped where it shows.
  void AnswerPopup(bool yes) {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    ASSERT_FALSE(list.empty());
    eng::GameObject* popup = list.back().Get();
    ASSERT_NE(popup, nullptr);
    eng::GameObject* button = nullptr;
    for (const char* set : {"Select_Set/", "SelectText_Set/"}) {
      eng::Transform* t = popup->transform().Find(std::string(set) + (yes ? "Yes" : "No"));
      if (t && t->gameObject().ActiveInHierarchy()) button = &t->gameObject();
    }
    ASSERT_NE(button, nullptr) << "no shown " << (yes ? "yes" : "no") << " button on the popup";
    H().StepUntil([&] { return eng::ui::CanTap(*button).result == eng::ui::ClickResult::Clicked; }, 2);
    ASSERT_EQ(eng::ui::Click(*button), eng::ui::ClickResult::Clicked)
        << eng::ui::Describe(eng::ui::CanTap(*button).result);
    H().StepFrames(1);
  }
  bool PopupOpen() {
    auto* mm = Brindle::Message_Manager::In();
    if (!mm) return false;
    for (const auto& p : mm->Message_List)
      if (p) return true;
    return false;
  }

  void ToMenuAsANewPlayer() {
    ASSERT_TRUE(H().engine().Scenes().LoadNow("Intro"));
    ASSERT_TRUE(H().StepUntil([] { return eng::FindObjectOfType<Intro_Manager>()->STATE == "Title"; }, 4));
    Tap("Canvas/Main_Title");
    ASSERT_TRUE(InScene("Opening"));
    Tap("Canvas/Skip_Btn");
    AnswerPopup(true);
    ASSERT_TRUE(InScene("Main"));
    H().StepFrames(2);
  }
  // From the menu's stage tab (open on stage 1's levels): a level button twice, then START.
  void StartLevelFromTab(int level) {
    const std::string button = std::string(kLevels1) + "Level_" + std::to_string(level);
    Tap(button);
    Tap(button);
    Tap(kStart);
    const std::string scene = "Level_1_" + std::to_string(level);
    ASSERT_TRUE(InScene(scene.c_str())) << "still in " << Scene();
  }

  // Plays a level's recorded clear (tests/levels/inputs) from the current frame on; Stop ends it.
  void PlayRecorded(const std::string& level, double untilSeconds = 1e9) {
    PlayInput("levels/inputs/" + level + ".txt", untilSeconds);
  }
  // Plays an input file (a path under tests/) from the current frame on, leaving out what
  // comes after `untilSeconds`; Stop ends it.
  void PlayInput(const std::string& relative, double untilSeconds = 1e9) {
    const std::string file = std::string(GOLDLEAF_TEST_DIR) + "/" + relative;
    const std::string text = testsupport::ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    eng::InputScript script = eng::ParseInputScript(text, file);
    ASSERT_TRUE(script.Ok()) << script.error;
    std::erase_if(script.actions, [&](const eng::InputAction& a) { return a.time > untilSeconds; });
    const double start = eng::Time::UnscaledNow() - H().FrameTime();
    for (auto& a : script.actions) a.time += start;
    Stop();
    player_ = std::make_unique<eng::InputScriptPlayer>();
    player_->Load(script.actions);
    H().engine().AddSystem(player_.get());
  }
  void Stop() {
    if (player_ && run) H().engine().RemoveSystem(player_.get());
    player_.reset();
  }

 private:
  std::unique_ptr<eng::InputScriptPlayer> player_;
};

}  // namespace session
