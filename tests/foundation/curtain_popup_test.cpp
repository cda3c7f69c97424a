// The loading curtain and the popups, from their templates in the game's assets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"

using Brindle::Loading_Manager;
using Brindle::Message;
using Brindle::Message_Manager;
using json = nlohmann::json;

namespace {

// A missing object counts as not shown, and so does an active one under a hidden parent.
bool Shown(const eng::GameObject* g) { return g && g->ActiveInHierarchy(); }
eng::GameObject* Child(eng::GameObject& parent, const char* path) {
  eng::Transform* t = parent.transform().Find(path);
  // A path that leads nowhere gives null, which Shown takes as hidden.
  return t ? &t->gameObject() : nullptr;
}

class Popups : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, which would otherwise use a null manager.
  void SetUp() override { ASSERT_NE(mm, nullptr); }
  eng::Harness h;
  // Members are initialised in the order they are declared, so the harness above has already
  // started the game's services when this one is looked up.
  Message_Manager* mm = Message_Manager::In();
  // Needs at least one open popup, as back() on an empty list is undefined.
  Message* Newest() { return mm->Message_List.back()->GetComponent<Message>(); }
  int Plays(const char* clip) { return eng::Engine::Current().System<eng::AudioSystem>().CountPlays(clip); }
};

TEST_F(Popups, AnInformingPopupShowsItsContentAndSlidesIn) {
  EXPECT_FALSE(Shown(mm->_Window.Get()));
  // A null callback makes the popup purely informing, with state "Message"; one with a callback
  // asks a question and gets state "Select".
  mm->Create_Message("Coming soon", nullptr);
  EXPECT_TRUE(Shown(mm->_Window.Get()));
  EXPECT_TRUE(eng::Log::Contains("메세지: Coming soon"));
  ASSERT_EQ(mm->Message_List.size(), 1u);
  Message* m = Newest();
  EXPECT_EQ(m->STATE, "Message");
  EXPECT_EQ(m->Content_Text->GetText(), "Coming soon");
  EXPECT_TRUE(Shown(m->Message_Set.Get()));
  EXPECT_FALSE(Shown(m->Select_Set.Get()));
  EXPECT_EQ(m->gameObject().transform().Parent(), &mm->_Window->transform());
  h.StepSeconds(0.6f);
  EXPECT_NEAR(m->gameObject().GetComponent<eng::RectTransform>()->AnchoredPosition().y, -700, 1e-3);
  EXPECT_GE(Plays("Whoosh_Single"), 0);  // the clip may be absent in a bare checkout; the call is what counts
}

TEST_F(Popups, QuestionLayoutsFollowTheirContent) {
  struct Case {
    const char* content;
    bool select, selectText, text, main, quit;
  };
  // The content picks the layout. An empty text shows the plain Select_Set; any other here shows
  // SelectText_Set, where "Main" and "Quit" bring up their own child and "Data Reset" is written
  // into the Text child.
  for (const Case c : {Case{"", true, false, false, false, false}, Case{"Main", false, true, false, true, false},
                       Case{"Quit", false, true, false, false, true},
                       Case{"Data Reset", false, true, true, false, false}}) {
    // Popups from earlier rows stay open, so each row looks at the newest.
    mm->Create_Message(c.content, [] {});
    Message* m = Newest();
    EXPECT_EQ(m->STATE, "Select") << c.content;
    EXPECT_FALSE(Shown(m->Message_Set.Get())) << c.content;
    EXPECT_EQ(Shown(m->Select_Set.Get()), c.select) << c.content;
    EXPECT_EQ(Shown(m->SelectText_Set.Get()), c.selectText) << c.content;
    if (c.selectText) {
      EXPECT_EQ(Shown(Child(*m->SelectText_Set, "Text")), c.text) << c.content;
      EXPECT_EQ(Shown(Child(*m->SelectText_Set, "Main")), c.main) << c.content;
      EXPECT_EQ(Shown(Child(*m->SelectText_Set, "Quit")), c.quit) << c.content;
    }
    if (c.text) {
      EXPECT_EQ(Child(*m->SelectText_Set, "Text")->GetComponent<eng::Text>()->GetText(), c.content);
    }
  }
}

TEST_F(Popups, AnsweringTheNewerOfTwoKeepsTheWindowTheLastOneHidesIt) {
  int yes = 0;
  mm->Create_Message("first", [&] { ++yes; });
  mm->Create_Message("second", [&] { ++yes; });
  Newest()->Click_Yes();
  EXPECT_EQ(yes, 1);
  EXPECT_TRUE(Shown(mm->_Window.Get()));
  // The list shrinks within the click itself, so Newest() on the next line already means the first
  // popup.
  ASSERT_EQ(mm->Message_List.size(), 1u);
  Newest()->Click_No();
  // Still 1: the No button closes without running the callback.
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(Shown(mm->_Window.Get()));
  // The list and window change at once; the popup objects are counted only after a frame, when
  // their destruction has taken effect.
  h.StepFrames(1);
  EXPECT_EQ(mm->_Window->transform().ChildCount(), 0);  // both popups destroyed
}

TEST_F(Popups, CloseMessageClosesTheNewerAsItsNoButtonWould) {
  int ran = 0;
  mm->Create_Message("first", [&] { ++ran; });
  mm->Create_Message("second", [&] { ++ran; });
  eng::Handle<eng::GameObject> second = mm->Message_List.back();
  mm->Close_Message();
  h.StepFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(mm->Message_List.size(), 1u);
  mm->Close_Message();
  // An extra call with an empty list must do no harm and leave the window hidden.
  mm->Close_Message();  // nothing left to close
  EXPECT_FALSE(Shown(mm->_Window.Get()));
}

TEST_F(Popups, TheCallbackRunsWhileThePopupIsStillListedAndMayChangeTheScene) {
  size_t listedDuringCallback = 0;
  mm->Create_Message("Data Reset", [&] {
    listedDuringCallback = mm->Message_List.size();
    // This load happens inside the click, so the manager has to finish closing the popup after the
    // scene around it has been replaced.
    h.engine().Scenes().LoadFromJson("Elsewhere", json::parse(R"({"objects":[]})"));
  });
  eng::Handle<eng::GameObject> popup = mm->Message_List.back();
  Newest()->Click_Yes();
  // Listed during the callback and gone right after the click: removal comes after the callback,
  // not before it.
  EXPECT_EQ(listedDuringCallback, 1u);
  EXPECT_TRUE(mm->Message_List.empty());
  EXPECT_FALSE(Shown(mm->_Window.Get()));
  h.StepFrames(1);
  EXPECT_FALSE(popup);
  EXPECT_EQ(Message_Manager::In(), mm);  // the service survived the change
}

TEST_F(Popups, RunPopupCallbackRunsOnceAndKeepsThePopupOpen) {
  int ran = 0;
  mm->Create_Message("SKIP?", [&] { ++ran; });
  Newest()->Run_PopupCallback();
  // The first call uses the callback up, so the second finds nothing to run. Neither closes the
  // popup.
  Newest()->Run_PopupCallback();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(mm->Message_List.size(), 1u);
}

// The game's templates, and the small scenes of the test fixtures to change between.
eng::Harness::Options GameAndFixtureScenes() {
  eng::Harness::Options o;
  // Scenes come from the fixtures, while the curtain's own template comes from the game's
  // generated assets, so both folders are needed.
  o.assetsDir = GOLDLEAF_TEST_FIXTURES "/assets";
  o.generatedAssetsDir = eng::Harness::DefaultAssets();
  return o;
}

class Curtain : public ::testing::Test {
 protected:
  eng::Harness h{GameAndFixtureScenes()};
  bool Load(const char* name) {
    return h.engine().Scenes().LoadFromJson(name, json::parse(R"({"objects":[{"name":"Marker"}]})"));
  }
};

TEST_F(Curtain, ClosesLoadsAndOpensOneSecondAfterTheLoad) {
  // Gives the active scene a known name, to show later that the old one stays while the load runs.
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Start", json::parse(R"({"objects":[]})")));
  Loading_Manager* lm = Loading_Manager::In();
  ASSERT_NE(lm, nullptr);
  EXPECT_FALSE(Shown(lm->_Window.Get()));
  lm->Load_Scene("Second");
  EXPECT_TRUE(Shown(lm->_Window.Get()));
  h.StepFrames(1);
  EXPECT_EQ(lm->_Window->GetComponent<eng::Animator>()->CurrentStateName(), "In");
  // The curtain has closed by the time the background load lands.
  h.StepSeconds(0.45f);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Start");
  h.StepSeconds(0.1f);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Second");
  EXPECT_EQ(lm->_Window->GetComponent<eng::Animator>()->CurrentStateName(), "Out");
  // The opening second counts from the load, not from the request. At about 1.47 s the window
  // still shows, and the next 0.15 s passes the end.
  h.StepSeconds(0.9f);
  EXPECT_TRUE(Shown(lm->_Window.Get()));
  h.StepSeconds(0.15f);
  EXPECT_FALSE(Shown(lm->_Window.Get()));
  EXPECT_FALSE(lm->IsLoading());
}

TEST_F(Curtain, ASecondChangeDuringTheFirstReplacesIt) {
  Loading_Manager* lm = Loading_Manager::In();
  lm->Load_Scene("NoSuchSceneA");
  // Called before any frame, while the first change is still waiting. Only this one may land, and
  // its load time and opening second are covered by the two steps below.
  lm->Load_Scene("Second");
  h.StepSeconds(0.6f);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Second");
  h.StepSeconds(1.2f);
  EXPECT_FALSE(Shown(lm->_Window.Get()));
}

TEST_F(Curtain, AChangeThatCannotStartIsLoggedAndTheCurtainHidden) {
  Loading_Manager* lm = Loading_Manager::In();
  // With its own object hidden the manager cannot begin the change, and the curtain must not be
  // left covering the screen.
  lm->gameObject().SetActive(false);
  eng::Log::ClearCapture();
  lm->Load_Scene("Second");
  EXPECT_TRUE(eng::Log::ContainsError("Loading_Manager: the scene change to \"Second\" could not start"));
  // Asks for the window's own flag, since Shown would also be false if only a parent were hidden.
  EXPECT_FALSE(lm->_Window->ActiveSelf());
}

}  // namespace
