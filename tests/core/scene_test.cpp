// Scenes and templates as data: building, references, errors, and what survives a load.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/core/TestComponents.h"

using coretest::Journal;
using coretest::Probe;
using json = nlohmann::json;

namespace {

eng::Harness::Options Fixtures() {
  eng::Harness::Options o;
  o.assetsDir = GOLDLEAF_TEST_FIXTURES "/assets";
  return o;
}

// Gives a test its own engine over the fixture assets; gtest constructs a new fixture object per
// test, so the active scene does not carry over. The journal is process-wide and does, hence the
// clearing.
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  eng::Harness h{Fixtures()};
  eng::SceneManager& scenes() { return h.engine().Scenes(); }
};

TEST_F(Scenes, BuildObjectsWithEveryKindOfFieldAndResolveReferencesByPath) {
  ASSERT_TRUE(h.LoadScene("Fields"));
  EXPECT_EQ(scenes().ActiveName(), "Fields");
  eng::GameObject* hero = eng::FindObject("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(eng::TagName(hero->GetTag()), "Player");
  EXPECT_EQ(hero->transform().LocalPosition(), (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(hero->transform().LocalEuler().z, 45.0f);
  EXPECT_EQ(hero->transform().LocalScale(), (eng::Vec3{-1, 1, 1}));
  auto* p = hero->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Flag);
  EXPECT_EQ(p->Count, 7);
  EXPECT_FLOAT_EQ(p->Speed, 2.5f);
  EXPECT_EQ(p->Label, "안녕");
  EXPECT_EQ(p->Offset, (eng::Vec2{0.5f, -1}));
  EXPECT_EQ(p->Tint, (eng::Color{1, 0, 0, 1}));
  EXPECT_EQ(p->Names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p->Numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->Target.Get(), eng::FindObject("World/Ground"));
  // Buddy is a handle to a component, so the loader has to go one step further than for Target:
  // find the object, then take the Probe on it.
  EXPECT_EQ(p->Buddy.Get(), eng::FindObject("World")->GetComponent<Probe>());
  EXPECT_EQ(p->Spawn.path, "Templates/Coin");
  EXPECT_FALSE(eng::FindObject("World/Hidden"));  // inactive
  // The world's own lookup also returns inactive objects, which shows that Hidden was built and is
  // merely skipped by FindObject.
  EXPECT_NE(h.engine().GetWorld().FindByPath("World/Hidden"), nullptr);
  // Event list from data.
  p->Fire();
  // Fire runs on Hero's probe but the effects are read from World's, so both the targets and the
  // object argument must have been resolved from the data.
  EXPECT_EQ(eng::FindObject("World")->GetComponent<Probe>()->Count, 4);
  EXPECT_EQ(eng::FindObject("World")->GetComponent<Probe>()->calls.back(), "Touch Hero");
}

struct BadScene {
  const char* what;
  json doc;
  // Compared with the whole log text, so rewording a loader message means changing it here too.
  const char* expectedLine;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base next to the one from Scenes.
class BadScenes : public Scenes, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, FailWithOneLineNamingFileObjectAndFieldAndKeepTheCurrentScene) {
  ASSERT_TRUE(h.LoadScene("Fields"));
  eng::GameObject* hero = eng::FindObject("Hero");
  // Drops what the good load logged, because the size check below counts lines of any level.
  eng::Log::ClearCapture();
  EXPECT_FALSE(scenes().LoadFromJson("Broken", GetParam().doc, "broken.json"));
  ASSERT_EQ(eng::Log::Captured().size(), 1u);
  EXPECT_EQ(eng::Log::Captured()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(eng::Log::Captured()[0].text, GetParam().expectedLine);
  EXPECT_EQ(scenes().ActiveName(), "Fields");
  EXPECT_EQ(eng::FindObject("Hero"), hero);
}

// In the expected lines a nested object appears by its path (A/B) and a component field with its
// type (Probe.Sped), while fields of the object itself, such as tag, stand alone. The template
// case gives no name, so the message falls back to GameObject.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadScene{"unknown type", json::parse(R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})"),
                 "Scene error in broken.json: object \"A\": field \"type\": unknown component type \"Nope\""},
        BadScene{"unknown field",
                 json::parse(R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","Sped":1}]}]}]})"),
                 "Scene error in broken.json: object \"A/B\": field \"Probe.Sped\": unknown field"},
        BadScene{"wrong value type", json::parse(R"({"objects":[{"name":"A","components":[{"type":"Probe","Count":"x"}]}]})"),
                 "Scene error in broken.json: object \"A\": field \"Probe.Count\": expected a whole number, got \"x\""},
        BadScene{"reference to nothing",
                 json::parse(R"({"objects":[{"name":"A","components":[{"type":"Probe","Target":"A/Missing"}]}]})"),
                 "Scene error in broken.json: object \"A\": field \"Probe.Target\": reference to nothing: \"A/Missing\""},
        BadScene{"component reference without the component",
                 json::parse(R"({"objects":[{"name":"A","components":[{"type":"Probe","Buddy":"B"}]},{"name":"B"}]})"),
                 "Scene error in broken.json: object \"A\": field \"Probe.Buddy\": \"B\" has no Probe"},
        BadScene{"unknown tag", json::parse(R"({"objects":[{"name":"A","tag":"Boss"}]})"),
                 "Scene error in broken.json: object \"A\": field \"tag\": unknown tag \"Boss\""},
        BadScene{"missing template", json::parse(R"({"objects":[{"template":"Templates/Nope"}]})"),
                 "Scene error in broken.json: object \"GameObject\": field \"template\": no template \"Templates/Nope\""},
        BadScene{"not a scene", json::parse(R"([1,2])"),
                 "Scene error in broken.json: expected {\"objects\": [...]}"}));

TEST_F(Scenes, MissingAndMalformedFilesAreReportedWithoutACrash) {
  // The count is cumulative: one line after the first failure and two after the second mean that
  // each of these two loads logged exactly once.
  EXPECT_FALSE(h.LoadScene("NoSuchScene"));
  EXPECT_EQ(eng::Log::CountPrefix("Scene error in "), 1);
  EXPECT_FALSE(h.LoadScene("Malformed"));
  EXPECT_EQ(eng::Log::CountPrefix("Scene error in "), 2);
  EXPECT_FALSE(h.LoadScene("../outside"));
}

TEST_F(Scenes, ASynchronousLoadSwitchesAtTheStartOfTheNextFrameAndDestroysTheOldScene) {
  ASSERT_TRUE(h.LoadScene("Fields"));
  // A handle, since a raw pointer would dangle once the old scene is destroyed; the handle then
  // tests false.
  eng::Handle<eng::GameObject> hero(eng::FindObject("Hero"));
  eng::GameObject* kept = eng::CreateObject("Kept");
  eng::KeepAcrossLoads(kept);
  // Not marked as kept itself: it must survive through its parent.
  eng::GameObject* keptChild = eng::CreateObject("KeptChild", &kept->transform());
  // Load merely queues the switch, so the old name is still active until a frame is stepped.
  scenes().Load("Second");
  EXPECT_EQ(scenes().ActiveName(), "Fields");
  h.StepFrames(1);
  EXPECT_EQ(scenes().ActiveName(), "Second");
  EXPECT_FALSE(hero);
  EXPECT_EQ(eng::FindObject("Kept"), kept);
  EXPECT_EQ(eng::FindObject("Kept/KeptChild"), keptChild);
  EXPECT_NE(eng::FindObject("Only In Second"), nullptr);
}

TEST_F(Scenes, AnAsynchronousLoadTakesItsLoadTimeThenSwitchesAndReportsDone) {
  auto op = scenes().LoadAsync("Second");
  EXPECT_FALSE(op->done);
  // The two steps add up to 0.45 and then 0.55 seconds, so the default load time must end between
  // them.
  h.StepSeconds(0.45f);
  EXPECT_FALSE(op->done);
  EXPECT_EQ(scenes().ActiveName(), "");
  h.StepSeconds(0.1f);
  EXPECT_TRUE(op->done);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(scenes().ActiveName(), "Second");
  scenes().AsyncLoadSeconds = 0;
  auto bad = scenes().LoadAsync("NoSuchScene");
  h.StepFrames(1);
  // A failed load also sets done, so code that waits on done must look at failed as well; the
  // current scene stays active.
  EXPECT_TRUE(bad->done);
  EXPECT_TRUE(bad->failed);
  EXPECT_EQ(scenes().ActiveName(), "Second");
}

TEST_F(Scenes, ObjectsWakeInFileOrderAfterEveryFieldIsSet) {
  json doc = json::parse(R"({"objects":[
    {"name":"First","components":[{"type":"Recorder"}]},
    {"name":"Second","components":[{"type":"Recorder"}],"children":[{"name":"Child","components":[{"type":"Recorder"}]}]}
  ]})");
  ASSERT_TRUE(scenes().LoadFromJson("Order", doc));
  // Awake and OnEnable run as a pair per object, and a parent goes before its child. No Start
  // entry appears, as the load alone does not run it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable",
                                                 "Child.Awake", "Child.OnEnable"}));
}

TEST_F(Scenes, TemplatesCopyWithInternalReferencesAsChildrenOfAGivenObject) {
  eng::GameObject* holder = eng::CreateObject("Holder");
  eng::GameObject* a = eng::Instantiate("Templates/Coin", &holder->transform());
  eng::GameObject* b = eng::Instantiate("Templates/Coin");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Name(), "Coin(Clone)");
  EXPECT_EQ(a->transform().Parent(), &holder->transform());
  // The copy's references point inside the copy, not at the other copy.
  EXPECT_EQ(a->GetComponent<Probe>()->Target.Get(), &a->transform().Find("Shine")->gameObject());
  // Both copies are checked, because references tied to the first copy would pass on that one
  // alone.
  EXPECT_EQ(b->GetComponent<Probe>()->Target.Get(), &b->transform().Find("Shine")->gameObject());
  EXPECT_EQ(eng::Instantiate("Templates/Missing"), nullptr);
  EXPECT_TRUE(eng::Log::ContainsError("Instantiate: no template \"Templates/Missing\""));
}

TEST_F(Scenes, TemplateInstancesInAScenePlaceAndOverrideTheirFields) {
  // Override keys pick the component: Probe is the one on the template's root, Shine:Probe the one
  // on its child, so Count 9 lands on Coin A and sparkle on Coin A/Shine. Watcher refers to a
  // child that comes from the template, so templates must be expanded before references are
  // resolved.
  json doc = json::parse(R"({"objects":[
    {"template":"Templates/Coin","name":"Coin A","position":[3,0,0],"override":{"Probe":{"Count":9},"Shine:Probe":{"Label":"sparkle"}}},
    {"name":"Watcher","components":[{"type":"Probe","Target":"Coin A/Shine"}]}
  ]})");
  ASSERT_TRUE(scenes().LoadFromJson("Level", doc));
  eng::GameObject* coin = eng::FindObject("Coin A");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->transform().Position().x, 3.0f);
  EXPECT_EQ(coin->GetComponent<Probe>()->Count, 9);
  EXPECT_EQ(eng::FindObject("Coin A/Shine")->GetComponent<Probe>()->Label, "sparkle");
  EXPECT_EQ(eng::FindObject("Watcher")->GetComponent<Probe>()->Target.Get(), eng::FindObject("Coin A/Shine"));
}

}  // namespace
