// Single-instance services and the game manager.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Remember.h"

using json = nlohmann::json;

namespace {

// A scene director for the tests: one per scene.
class Director : public SingletonOnce<Director> {
 public:
  // The zero default marks a Director that was created rather than loaded, since the scenes below
  // use 1 and 2.
  int Number = 0;
};

// A global service with a template file in the fixtures.
class Jukebox : public Singleton<Jukebox> {
 public:
  std::string Track;
};

}  // namespace

// The quoted name is the key that scene JSON uses to fill the field, as in "Number":1 beside the
// component's type.
GL_REFLECT_SELF(Director) { r.Field("Number", &Director::Number); }
GL_REFLECT_SELF(Jukebox) { r.Field("Track", &Jukebox::Track); }

namespace {

eng::Harness::Options Fixtures() {
  eng::Harness::Options o;
  // Jukebox's template is looked up under this folder, so the tests that create one depend on it.
  o.assetsDir = GOLDLEAF_TEST_FIXTURES "/assets";
  return o;
}

bool Load(eng::Harness& h, const char* name, const char* objects) {
  // Wraps a bare array into a scene document: "[]" becomes {"objects":[]}. Malformed text throws
  // from the parser instead of returning false.
  return h.engine().Scenes().LoadFromJson(name, json::parse(std::string("{\"objects\":") + objects + "}"));
}

TEST(Singleton, TwoAccessesInTwoScenesGiveTheSameComponentNamedExactlyAsItsType) {
  eng::Harness h(Fixtures());
  ASSERT_TRUE(Load(h, "One", "[]"));
  Remember* first = Remember::In();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().Name(), "Remember");
  first->Set("Now_Stage", "1");
  ASSERT_TRUE(Load(h, "Two", "[]"));
  // Scene "Two" holds no objects, so the same pointer and the stored text can only come from the
  // instance made in "One".
  EXPECT_EQ(Remember::In(), first);
  EXPECT_EQ(Remember::In()->Get("Now_Stage"), "1");
  EXPECT_TRUE(first->gameObject().KeptAcrossLoads());
}

TEST(Singleton, ACreatedServiceComesFromItsTemplateWhenThereIsOne) {
  eng::Harness h(Fixtures());
  Jukebox* j = Jukebox::In();
  ASSERT_NE(j, nullptr);
  // A plainly constructed Jukebox would have an empty Track, so this text proves that the template
  // was used.
  EXPECT_EQ(j->Track, "from the template");
  EXPECT_EQ(j->gameObject().Name(), "Jukebox");  // no copy suffix
  // The child shows that the template's whole hierarchy was built, not just its component.
  EXPECT_NE(j->gameObject().transform().Find("Speaker"), nullptr);
}

TEST(Singleton, AnInstanceFoundInASceneIsNotKeptAndItsDestructionEndsTheService) {
  eng::Harness h(Fixtures());
  // The object is called "Box" on purpose: the accessor finds the component by its type, whatever
  // the object's name.
  ASSERT_TRUE(Load(h, "One", R"([{"name":"Box","components":[{"type":"Jukebox","Track":"scene"}]}])"));
  Jukebox* found = Jukebox::In();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Track, "scene");
  // Only an instance the accessor creates is kept across loads. This one goes with its scene, and
  // the next access returns null instead of building another from the template.
  EXPECT_FALSE(found->gameObject().KeptAcrossLoads());
  ASSERT_TRUE(Load(h, "Two", "[]"));
  EXPECT_EQ(Jukebox::In(), nullptr);  // the quitting flag is set for the rest of the run
}

TEST(SingletonOnce, IsFoundAfreshAfterASceneChange) {
  eng::Harness h(Fixtures());
  ASSERT_TRUE(Load(h, "Level_A", R"([{"name":"D","components":[{"type":"Director","Number":1}]}])"));
  EXPECT_EQ(Director::In()->Number, 1);
  ASSERT_TRUE(Load(h, "Level_B", R"([{"name":"D","components":[{"type":"Director","Number":2}]}])"));
  // Going from 1 to 2 shows that the accessor let go of the first scene's instance and searched
  // again.
  EXPECT_EQ(Director::In()->Number, 2);
  // A scene without one gets a new empty one, which dies with the scene.
  ASSERT_TRUE(Load(h, "Menu", "[]"));
  Director* made = Director::In();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Number, 0);
  EXPECT_EQ(made->gameObject().Name(), "Director");
  EXPECT_FALSE(made->gameObject().KeptAcrossLoads());
}

TEST(SingletonOnce, TwoInTheSceneGiveOneOfThemAndCreateNothing) {
  eng::Harness h(Fixtures());
  ASSERT_TRUE(Load(h, "Level",
                   R"([{"name":"D1","components":[{"type":"Director","Number":1}]},
                       {"name":"D2","components":[{"type":"Director","Number":2}]}])"));
  Director* d = Director::In();
  ASSERT_NE(d, nullptr);
  // Counted after the access, so a third one made by the accessor would show. Which of the two is
  // returned is left open; it only has to stay the same one.
  EXPECT_EQ(eng::FindObjectsOfType<Director>().size(), 2u);
  EXPECT_EQ(Director::In(), d);
}

TEST(Singleton, AccessorReturnsNothingOnceTheApplicationQuits) {
  eng::Harness h(Fixtures());
  // Creates the service first, so the null after shutdown means access is refused, not merely that
  // nothing was there.
  Remember::In();
  h.engine().Shutdown();
  EXPECT_EQ(Remember::In(), nullptr);
  // Never accessed before the shutdown, yet it must not be created now either.
  EXPECT_EQ(Director::In(), nullptr);
}

TEST(GameManager, CutStringTakesTheTextBetweenTheTags) {
  eng::Harness h(Fixtures());
  Game_Manager* gm = Game_Manager::In();
  EXPECT_EQ(gm->Cut_String("<a>xyz</a>", "a"), "xyz");
  // The cut ends at the first closing tag, so the result is "one" and not "one</b>two".
  EXPECT_EQ(gm->Cut_String("before<b>one</b>two</b>", "b"), "one");
  // Empties the captured log so that the counts below start from zero.
  eng::Log::ClearCapture();
  EXPECT_EQ(gm->Cut_String("xyz", "a"), "");
  EXPECT_EQ(eng::Log::CountPrefix("글자 <구분자>로 자르기 오류: 구분자 미포함 "), 1);
  EXPECT_EQ(gm->Cut_String("<a>xyz", "a"), "");
  // One error per failed call: the text with neither tag logged one, and the text lacking only its
  // closing tag adds the second.
  EXPECT_EQ(eng::Log::CountPrefix("글자 <구분자>로 자르기 오류: 구분자 미포함 "), 2);
}

TEST(GameManager, TimeScalePulseReturnsToOneAfterItsRealTime) {
  eng::Harness h(Fixtures());
  Game_Manager::In()->Set_Once_TimeScale(0.5f);
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 0.5f);
  h.StepFrames(11);  // 11/60 s of real time: 0.0917 s of game time at half speed
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 0.5f);
  // Twelve frames make 12/60 = 0.2 s of real time but only 0.1 s of game time at half speed, so a
  // pulse timed on the game clock would still be running.
  h.StepFrames(1);  // 0.2 s of real time
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 1.0f);
  // A second pulse restarts the routine instead of stacking.
  Game_Manager::In()->Set_Once_TimeScale(0.25f);
  Game_Manager::In()->Set_Once_TimeScale(0.5f);
  h.StepSeconds(0.21f);
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 1.0f);
}

TEST(GameManager, WaitFunctionHasOneSlotSoBothWaitsCallTheNewerCallback) {
  eng::Harness h(Fixtures());
  // The callbacks hold this by reference, so both waits have to end before the test returns.
  std::vector<std::string> calls;
  Game_Manager::In()->Wait_Function(0.5f, [&] { calls.push_back("first"); });
  Game_Manager::In()->Wait_Function(0.2f, [&] { calls.push_back("second"); });
  // Steps past both waits. The second call replaced the stored callback but did not cancel the
  // first wait, so "second" runs at about 0.2 s and again at 0.5 s.
  h.StepSeconds(0.6f);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "second"}));
}

TEST(GameManager, CreationSetsTheFrameRateAndKeepsTheScreenAwake) {
  eng::Harness h(Fixtures());
  // Called only for its effect: creating the manager applies the platform settings checked below.
  Game_Manager::In();
  EXPECT_TRUE(h.engine().GetPlatform().neverSleep);
  EXPECT_EQ(h.engine().GetPlatform().targetFrameRate, 60);
}

TEST(GameManager, LoadSceneSwitchesInTheBackgroundAndTheManagerSurvives) {
  eng::Harness h(Fixtures());
  ASSERT_TRUE(Load(h, "Start", "[]"));
  Game_Manager* gm = Game_Manager::In();
  gm->Load_Scene("Second");
  h.StepSeconds(0.6f);
  EXPECT_EQ(gm->Get_SceneName(), "Second");
  EXPECT_EQ(Game_Manager::In(), gm);
  // The routine may outlast the switch itself, so it gets another second to finish.
  h.StepSeconds(1);
  EXPECT_FALSE(gm->IsRoutineRunning("LoadScene_CRT"));
}

}  // namespace
