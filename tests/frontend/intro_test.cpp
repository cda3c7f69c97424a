// The title's credit and taps, the save of the opening flag, and the opening's skip and end.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/frontend/Intro_Manager.h"
#include "game/frontend/Opening_Manager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using fronttest::Hidden;
using fronttest::json;
using fronttest::Menu;
using fronttest::Obj;
using fronttest::States;

// The manager's fields hold paths, so renaming an object under Canvas means changing the matching
// path too. Credit starts visible while Loading and Title start hidden, the state the title tests
// take as given.
json IntroScene() {
  // The CanvasGroup is needed for the fade: a later test reads its alpha while the title
  // disappears.
  json title = Hidden(Obj("Title", {{{"type", "CanvasGroup"}}}));
  json canvas = Obj("Canvas", {{{"type", "Canvas"}}},
                    {Obj("Credit", {{{"type", "Image"}}}), Hidden(Obj("Loading")), title});
  json intro = Obj("Intro", {{{"type", "Intro_Manager"},
                              {"Credit", "Canvas/Credit"},
                              {"Loading", "Canvas/Loading"},
                              {"Main_Title", "Canvas/Title"}}});
  return {{"objects", {intro, canvas}}};
}

// Window and manager point at each other: the window reports its end to Opening, and the manager's
// Opening_Window and Opening_Ani both name Canvas/Window, one for each component on it. The
// animator gets two pages so a test can move from one to the other.
json OpeningScene() {
  json window = Hidden(Obj("Window", {{{"type", "Opening_Window"}, {"_Opening", "Opening"}},
                                      {{"type", "Animator"}, {"States", States({"Page_0", "Page_1"})}}}));
  // Hidden and with alpha 0 as well, so the button has to be both switched on and faded in before
  // it can be seen.
  json skip = Hidden(Obj("Skip", {{{"type", "Image"}, {"Color", "#00000000"}}, {{"type", "Button"}}}));
  json canvas = Obj("Canvas", {{{"type", "Canvas"}}}, {window, skip});
  json opening = Obj("Opening", {{{"type", "Opening_Manager"},
                                  {"Opening_Window", "Canvas/Window"},
                                  {"Opening_Ani", "Canvas/Window"},
                                  {"Skip_Btn", "Canvas/Skip"}}});
  return {{"objects", {opening, canvas}}};
}

class Title : public Menu {
 protected:
  Intro_Manager& Intro() { return *eng::FindObjectOfType<Intro_Manager>(); }
  void BeginIntro() {
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Intro", IntroScene()));
    h.StepFrames(1);
  }
  // Scene changes that started by now, in order.
  std::vector<std::string> loads;
  // Call it once the scene under test is up, so that loads holds only the scenes that follow. The
  // handler writes into this fixture.
  void WatchLoads() {
    h.engine().Scenes().onLoaded = [this](const std::string& name) { loads.push_back(name); };
  }
};

TEST_F(Title, CreditThenTitleAtThreeSecondsTapsBeforeAreIgnored) {
  BeginIntro();
  EXPECT_EQ(Intro().STATE, "Credit");
  EXPECT_TRUE(ShownSelf("Canvas/Credit"));
  EXPECT_FALSE(ShownSelf("Canvas/Title"));
  Intro().Click_Main();
  EXPECT_EQ(Intro().STATE, "Credit");
  // The picture has already given way to Loading here, yet STATE stays Credit until the title
  // appears, so what is shown and what STATE says change at different moments.
  h.StepSeconds(2.5f);
  EXPECT_FALSE(ShownSelf("Canvas/Credit"));
  EXPECT_TRUE(ShownSelf("Canvas/Loading"));
  // Brackets the three seconds: 2.5 + 0.45 = 2.95 is still Credit, and the next 0.1 makes 3.05,
  // which is Title.
  h.StepSeconds(0.45f);
  EXPECT_EQ(Intro().STATE, "Credit");
  h.StepSeconds(0.1f);
  EXPECT_EQ(Intro().STATE, "Title");
  EXPECT_TRUE(ShownSelf("Canvas/Title"));
  EXPECT_FALSE(ShownSelf("Canvas/Loading"));
}

TEST_F(Title, NewGameTapSavesTheFlagAndGoesToTheOpening) {
  BeginIntro();
  h.StepSeconds(3.1f);
  WatchLoads();
  ClearPlays();
  Intro().Click_Main();
  EXPECT_EQ(Intro().STATE, "Title_Click");
  EXPECT_EQ(Plays("Check"), 1);
  // On disk before the opening even starts.
  EXPECT_EQ(Data_Manager::Get_DATA(SavedStore(), "Is_ViewOpening"), "1");
  Intro().Click_Main();  // a second tap changes nothing
  EXPECT_EQ(Plays("Check"), 1);
  // The title takes one second to go, and Loading replaces it before the scene change begins, so
  // at 1.05 seconds no load has been seen yet.
  h.StepSeconds(1.05f);
  EXPECT_FALSE(ShownSelf("Canvas/Title"));
  EXPECT_TRUE(ShownSelf("Canvas/Loading"));
  EXPECT_TRUE(loads.empty());
  ASSERT_TRUE(h.StepUntil([&] { return !loads.empty(); }, 3));
  // Comparing the whole list also proves that the second tap did not start a load of its own.
  EXPECT_EQ(loads, std::vector<std::string>{"Opening"});
}

TEST_F(Title, LaterTapGoesToTheMenu) {
  // The stored flag is the one difference from the new game above, and it alone turns the same tap
  // towards Main instead of Opening.
  Data().Set_currentDATA("Is_ViewOpening", "1");
  BeginIntro();
  h.StepSeconds(3.1f);
  WatchLoads();
  Intro().Click_Main();
  // Just short of the one second fade: an even fade would stand at 0.1 here, under the 0.2 limit,
  // and Loading must not be up yet.
  h.StepSeconds(0.9f);
  EXPECT_EQ(Find("Canvas/Title").GetComponent<eng::CanvasGroup>()->Alpha() < 0.2f, true);
  EXPECT_FALSE(ShownSelf("Canvas/Loading"));
  ASSERT_TRUE(h.StepUntil([&] { return !loads.empty(); }, 3));
  EXPECT_EQ(loads, std::vector<std::string>{"Main"});
}

// Builds on Title only for the list of loads and its watcher; the scene and the manager are its
// own.
class Prologue : public Title {
 protected:
  Opening_Manager& Opening() { return *eng::FindObjectOfType<Opening_Manager>(); }
  void BeginOpening() {
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Opening", OpeningScene()));
    h.StepFrames(1);
    WatchLoads();
  }
};

TEST_F(Prologue, SkipButtonAfterOneSecondNoKeepsPlayingYesLeavesOnce) {
  BeginOpening();
  EXPECT_EQ(Opening().STATE, "Opening");
  EXPECT_TRUE(ShownSelf("Canvas/Window"));
  EXPECT_FALSE(ShownSelf("Canvas/Skip"));
  // Just past the one second after which the button appears. The check before it shows that it is
  // hidden at the start.
  h.StepSeconds(1.02f);
  EXPECT_TRUE(ShownSelf("Canvas/Skip"));

  Opening().Click_Skip();
  EXPECT_TRUE(eng::Log::Contains("메세지: SKIP?"));
  AnswerNewest(false);
  h.StepFrames(1);
  // After a no, the state and the button are as before, so the question can be asked again further
  // down.
  EXPECT_EQ(Opening().STATE, "Opening");
  EXPECT_TRUE(Find("Canvas/Skip").GetComponent<eng::Button>()->Enabled());

  Opening().Click_GoAni("Page_1");
  h.StepFrames(1);
  EXPECT_EQ(Find("Canvas/Window").GetComponent<eng::Animator>()->CurrentStateName(), "Page_1");

  Opening().Click_Skip();
  AnswerNewest(true);
  // The yes takes effect inside the call, without a frame in between. That leaves no gap in which
  // another tap or the end of the last page could start a second change.
  EXPECT_EQ(Opening().STATE, "Loading");
  EXPECT_FALSE(Find("Canvas/Skip").GetComponent<eng::Button>()->Enabled());
  // The last page ending now as well must not start a second change.
  Find("Canvas/Window").GetComponent<Opening_Window>()->End_Opening();
  const int before = OpenPopups();
  Opening().Click_Skip();
  EXPECT_EQ(OpenPopups(), before);  // no second question once leaving
  h.StepSeconds(0.5f);
  // The image was built with alpha 0, so a value over 0.3 shows that the button has been faded in
  // and can still be seen half a second after the yes.
  EXPECT_GT(Find("Canvas/Skip").GetComponent<eng::Image>()->FrameAlpha(), 0.3f);
  ASSERT_TRUE(h.StepUntil([&] { return !loads.empty(); }, 3));
  // An extra second after the first load gives a second one time to show up, and the list must
  // still hold a single Main.
  h.StepSeconds(1);
  EXPECT_EQ(loads, std::vector<std::string>{"Main"});
}

TEST_F(Prologue, LastPageEndsTheOpening) {
  BeginOpening();
  h.StepSeconds(2);
  // Called by hand in place of the last page's end. No question is asked on this way out, and it
  // leads to the same Loading state and the same scene as the skip.
  Find("Canvas/Window").GetComponent<Opening_Window>()->End_Opening();
  EXPECT_EQ(Opening().STATE, "Loading");
  ASSERT_TRUE(h.StepUntil([&] { return !loads.empty(); }, 3));
  EXPECT_EQ(loads, std::vector<std::string>{"Main"});
}

}  // namespace
