// Clip and controller files: the forms they take, and what a broken one costs (one clear
// error line, a state that still switches, no crash).
#include "engine/core/Resources.h"
#include "tests/anim/AnimTest.h"

namespace animtest {
namespace {

// Finds the text anywhere in a captured line of whatever level, for messages whose beginning the
// test does not spell out.
bool AnyLineContains(const std::string& part) {
  for (const eng::LogLine& l : eng::Log::Captured())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

class ClipFileTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    // A sound clip to start from, so that a switch to a broken one can be told apart and the
    // picture it leaves behind can be checked.
    Clip("idle", R"({"frames": [{"time": 0, "sprite": "art/idle"}]})");
  }
};

TEST_F(ClipFileTest, BrokenClipGivesOneErrorLineAndItsStateStillSwitches) {
  struct Case {
    const char* text;
    const char* error;  // after "Animation clip "anim/bad": <file>: "
  };
  // Each message leads with the place in the JSON, counted from 0: frames[1].time is the time of
  // the second frame. A wrong value is quoted as it was found.
  const Case cases[] = {
      {R"({"frames": [{"time": 0, "sprite": "a"}, {"time": "x", "sprite": "b"}]})",
       R"(frames[1].time: expected a number, got "x")"},
      {R"({"frams": []})", "frams: unknown key"},
      {R"({"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
       R"(tracks[0].property: expected one of sprite, position, scale, alpha, active, got "colour")"},
      {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]})",
       "tracks[0].keys[1].time: keys must be in time order"},
      {R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 2}]}]})",
       "tracks[0].keys[0].value: alpha runs from 0 to 1, got 2"},
      {R"({"tracks": [{"path": "Fx", "property": "active", "keys": []}]})",
       "tracks[0].keys: a track needs at least one key"},
      {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]})",
       "tracks[0].keys[1].value: every key of a track gives the same components (all with z or none)"},
      {R"({"loop": true, "next": "Idle"})", R"(next: a looping clip never ends; drop "next" or "loop")"},
      {R"({"length": 0.5, "events": [{"time": 0.8, "op": "Ping"}]})",
       R"(events ("Ping"): time 0.8 is past the clip's length 0.5)"},
      {R"({"events": [{"time": -1, "op": "Ping"}]})", "events[0].time: a time cannot be negative (-1)"},
      {R"({"events": [{"time": 0, "op": "Say", "arg": [1]}]})", "events[0].arg: expected true/false, a number or text, got [1]"},
      {R"({"fps": 0, "frames": ["a"]})", "fps: frames per second must be above 0, got 0"},
      {R"({"loop": true, "frames": [{"time": 0, "sprite": "a"}, {"time": 0.1, "sprite": "b"}]})",
       R"(length: a looping clip whose last frame starts at its end never shows that frame; give "length")"},
      {R"([1, 2])", "a clip must be a JSON object"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own path, so its error lines can be counted apart from those of the other
    // cases.
    const std::string name = "bad" + std::to_string(n++);
    SCOPED_TRACE(name);
    Clip(name, c.text);
    // Two animators and two states use the broken clip: it is read, and reported, once.
    eng::GameObject* a = Animated("A" + name, {{"Idle", "anim/idle"}, {"Bad", "anim/" + name}, {"Also", "anim/" + name}});
    eng::GameObject* b = Animated("B" + name, {{"Bad", "anim/" + name}});
    Step();
    Anim(a).Play("Bad");
    Step();
    Anim(a).Play("Also");
    Step();
    // The closing quote is part of the prefix; without it "anim/bad1" would also count the lines
    // of "anim/bad10".
    const std::string head = "Animation clip \"anim/" + name + "\"";
    EXPECT_TRUE(eng::Log::ContainsError(head + ": " + FileOf("anim/" + name + ".json").string() + ": " + c.error));
    EXPECT_EQ(eng::Log::CountPrefix(head), 1);
    EXPECT_EQ(Anim(a).CurrentStateName(), "Also");
    EXPECT_EQ(Sprite(a), "art/idle");  // an empty clip leaves the pose alone
    // Here the broken clip belongs to the default state, which is entered all the same.
    EXPECT_EQ(Anim(b).CurrentStateName(), "Bad");
  }
}

TEST_F(ClipFileTest, MissingAndNonJsonFilesAreReportedOnce) {
  // The JSON breaks off inside the array, so this fails in the parser, before a clip's own rules
  // are looked at.
  Write("anim/garbled.json", "{\"frames\": [");
  eng::GameObject* o = Animated("Girl", {{"Idle", "anim/idle"}, {"Gone", "anim/none"}, {"Garbled", "anim/garbled"}});
  // A second user of both files, to show that one report serves all the animators that share a
  // clip.
  Animated("Other", {{"Gone", "anim/none"}, {"Garbled", "anim/garbled"}});
  Step(3);
  EXPECT_TRUE(eng::Log::ContainsError("Animation clip \"anim/none\": no file anim/none.json"));
  EXPECT_EQ(eng::Log::CountPrefix("Animation clip \"anim/none\""), 1);
  // The parser's own words follow the bracket, so only the part before them is compared.
  EXPECT_EQ(eng::Log::CountPrefix("Animation clip \"anim/garbled\": " + FileOf("anim/garbled.json").string() +
                                  ": not JSON ("),
            1);
  // Counted again with the shorter prefix, which would also catch a second message about the file
  // in other words.
  EXPECT_EQ(eng::Log::CountPrefix("Animation clip \"anim/garbled\""), 1);
  Anim(o).Play("Garbled");
  Step();
  EXPECT_EQ(Anim(o).CurrentStateName(), "Garbled");
}

TEST_F(ClipFileTest, FramesMayBeGivenByRateOrByTime) {
  // 4 fps gives each picture 0.25 s, so art/b starts at 0.25 s and the length follows from the
  // number of frames.
  Clip("by_rate", R"({"fps": 4, "frames": ["art/a", "art/b"]})");  // 0.5 s long
  // The times alone would not say how long art/b stays; the length of 1 gives it the last 0.25 s.
  Clip("by_time", R"({"length": 1, "frames": [{"time": 0, "sprite": "art/a"}, {"time": 0.75, "sprite": "art/b"}]})");
  eng::GameObject* rate = Animated("Rate", {{"Go", "anim/by_rate"}});
  eng::GameObject* time = Animated("Time", {{"Go", "anim/by_time"}});
  // At 0.25 s the first clip is halfway and has just reached art/b, while the second keeps art/a
  // until 0.75 s.
  Step(1 + 15);  // 0.25 s
  EXPECT_EQ(Sprite(rate), "art/b");
  EXPECT_EQ(Sprite(time), "art/a");
  EXPECT_NEAR(Anim(rate).NormalizedTime(), 0.5f, 1e-4);
  // 45 frames in all: the 0.5 s clip has ended, and the 1 s clip has just changed its picture and
  // still runs.
  Step(30);  // 0.75 s
  EXPECT_EQ(Sprite(time), "art/b");
  EXPECT_FALSE(Anim(rate).IsPlaying());
  EXPECT_TRUE(Anim(time).IsPlaying());
}

TEST_F(ClipFileTest, MissingChildOrPictureIsReportedOnceAndTheRestPlays) {
  // Two of the tracks cannot work: "Fx" does not exist and "Bare" has no picture to set. The
  // position track comes last, so it also shows that the failures before it do not stop the rest.
  Clip("fx", R"({"length": 1, "tracks": [
      {"path": "Fx", "property": "active", "keys": [{"time": 0, "value": true}]},
      {"path": "Bare", "property": "sprite", "keys": [{"time": 0, "value": "art/x"}]},
      {"property": "position", "keys": [{"time": 0, "value": [1, 2]}]}]})");
  eng::GameObject* o = Animated("Girl", {{"Fx", "anim/fx"}, {"Idle", "anim/idle"}});
  eng::CreateObject("Bare", &o->transform());
  Step();
  // Leaving Fx and entering it again would repeat the reports if they were made on each entry.
  Anim(o).Play("Idle");
  Step();
  Anim(o).Play("Fx");
  Step();
  EXPECT_EQ(o->transform().LocalPosition(), (eng::Vec3{1, 2, 0}));
  EXPECT_TRUE(eng::Log::ContainsError("Animator on Girl: clip anim/fx animates \"Fx\", which is not a child"));
  EXPECT_TRUE(
      eng::Log::ContainsError("Animator on Girl: clip anim/fx sets the picture of \"Bare\", which has no sprite or image"));
  // One line for each of the two tracks, though the state was entered twice.
  EXPECT_EQ(eng::Log::CountPrefix("Animator on Girl:"), 2);
}

// ---- controllers ----

class ControllerTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    Clip("idle", R"({"frames": [{"time": 0, "sprite": "art/idle"}]})");
    Clip("walk", R"({"loop": true, "fps": 10, "frames": ["art/w0", "art/w1"]})");
    Clip("jump", R"({"frames": [{"time": 0, "sprite": "art/jump"}]})");
    Clip("jump2", R"({"frames": [{"time": 0, "sprite": "art/jump2"}]})");
    // The default is not the first state, so a test can tell whether the field was read. Animators
    // ask for this file as "anim/girl", without ".controller.json".
    Write("anim/girl.controller.json", R"({"default": "Walk", "states": [
        {"name": "Idle", "clip": "anim/idle"},
        {"name": "Walk", "clip": "anim/walk", "speed": 2},
        {"name": "Jump", "clip": "anim/jump"}]})");
  }
  // A template "t/<file>" of an object "Girl" with a sprite and an animator.
  std::string Template(const std::string& file, const std::string& animatorFields) {
    // The fields are pasted in as raw JSON after a comma, so they must be one or more complete
    // members with no comma at the end.
    Write("t/" + file + ".json", R"({"name": "Girl", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", )" + animatorFields + "}]}");
    return "t/" + file;
  }
};

TEST_F(ControllerTest, ControllerFileGivesStatesAndTheSceneMayReplaceThem) {
  // The scene's list is merged by name: its Jump replaces the one in the file, Sit is added, and
  // Idle and Walk stay as the file gives them.
  eng::GameObject* girl = eng::Instantiate(Template("girl", R"("Controller": "anim/girl",
      "States": [{"name": "Jump", "clip": "anim/jump2"}, {"name": "Sit"}], "UpdateMode": "UnscaledTime")"));
  ASSERT_NE(girl, nullptr);
  eng::Animator& a = Anim(girl);
  EXPECT_EQ(a.CurrentStateName(), "Walk");
  EXPECT_TRUE(a.HasState("Idle"));
  EXPECT_TRUE(a.HasState("Sit"));
  eng::Time::SetScale(0);  // runs on real time
  // 3 frames at speed 2 move the playhead by 0.1 s, where art/w1 begins. At normal speed, or on
  // the stopped game clock, art/w0 would still show.
  Step(1 + 3);             // 0.05 s at the Walk state's double speed
  EXPECT_EQ(Sprite(girl), "art/w1");
  a.Play("Jump");
  Step();
  EXPECT_EQ(Sprite(girl), "art/jump2");
  // Sit has no clip, and that alone is not reported as an error.
  EXPECT_EQ(eng::Log::CountPrefix("Animator"), 0);
}

TEST_F(ControllerTest, DefaultFieldChoosesTheStartingState) {
  // The component's own Default goes before the "Walk" named in the controller file.
  eng::GameObject* girl = eng::Instantiate(Template("girl", R"("Controller": "anim/girl", "Default": "Idle")"));
  ASSERT_NE(girl, nullptr);
  Step();
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Idle");
  EXPECT_EQ(Sprite(girl), "art/idle");
}

TEST_F(ControllerTest, BrokenControllerOrStatesAreReported) {
  Write("anim/broken.controller.json", R"({"states": [{"clip": "anim/idle"}]})");
  eng::GameObject* girl = eng::Instantiate(Template("broken", R"("Controller": "anim/broken")"));
  ASSERT_NE(girl, nullptr);
  Step();
  EXPECT_TRUE(eng::Log::ContainsError("Animator controller \"anim/broken\": " +
                                      FileOf("anim/broken.controller.json").string() +
                                      ": states[0]: a state needs a \"name\""));
  // The short prefix takes in both "Animator" and "Animation" lines, so the animator left without
  // states adds no second message.
  EXPECT_EQ(eng::Log::CountPrefix("Anim"), 1);
  EXPECT_EQ(Anim(girl).CurrentStateName(), "");

  // A misspelled key inside a state makes the whole template fail, so no object comes back.
  EXPECT_EQ(eng::Instantiate(Template("typo", R"("States": [{"name": "Idle", "clips": "anim/idle"}])")), nullptr);
  EXPECT_TRUE(AnyLineContains("unknown key \"clips\" in a state"));

  girl = eng::Instantiate(
      Template("lost", R"("States": [{"name": "Idle", "clip": "anim/idle", "next": "Nowhere"}], "Default": "Run")"));
  ASSERT_NE(girl, nullptr);
  // Both problems are reported while the object is being made, with no step needed. Instantiate
  // adds "(Clone)" to the name, so the messages carry it.
  EXPECT_TRUE(eng::Log::ContainsError(
      "Animator on Girl(Clone): state \"Idle\" goes on to \"Nowhere\", which is not one of its states"));
  EXPECT_TRUE(eng::Log::ContainsError("Animator on Girl(Clone): no default state \"Run\"; \"Idle\" plays instead"));
  // With "Run" unknown, the first state listed takes over; the bad "next" does not keep Idle from
  // playing.
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace animtest
