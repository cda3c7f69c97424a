// How an Animator plays its states over time: when a requested state shows, frames, loops,
// events, chained states, keys, freezing, speed and clocks.
#include "tests/anim/AnimTest.h"

namespace animtest {
namespace {

using eng::AnimatorState;
using eng::PlayMode;

// A picture that is not a world sprite (a UI image, say): clips drive it the same way.
class Picture : public eng::Component, public eng::SpriteTarget {
 public:
  // The last path handed over, kept as plain text so a test can compare it; empty until a sprite
  // key is applied.
  std::string frame;
  float alpha = 1;
  void SetSpriteFrame(const std::string& path) override { frame = path; }
  float FrameAlpha() const override { return alpha; }
  void SetFrameAlpha(float a) override { alpha = a; }
};

// Taps the way a cut-scene controller does: in Update, play "Kick" when "Ready" shows, then
// read the state again; LateUpdate reads it after the animators have run.
class Tapper : public eng::Component {
 public:
  // A one-shot request: the test raises it and Update lowers it before acting, so one tap is
  // handled in one frame.
  bool tap = false;
  // Two readings of the same animator: afterPlay is taken in Update right after the request,
  // inLateUpdate is overwritten in each LateUpdate, tap or no tap.
  std::string afterPlay, inLateUpdate;
  void Update() override {
    if (!tap) return;
    tap = false;
    auto& anim = *GetAnim();
    // Play only leaves a request, so the read on the next line still gives the old state.
    if (anim.CurrentStateName() == "Ready") anim.Play("Kick");
    afterPlay = anim.CurrentStateName();
  }
  void LateUpdate() override { inLateUpdate = GetAnim()->CurrentStateName(); }
  eng::Animator* GetAnim() { return gameObject().GetComponent<eng::Animator>(); }
};

// Writes the clips these tests share. The base SetUp must run first, because it makes the empty
// assets folder the clips go into.
class AnimatorTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    Clip("idle", R"({"frames": [{"time": 0, "sprite": "art/idle"}]})");
    // At 10 fps each picture lasts 0.1 s, or 6 test frames, so a pass takes 0.3 s, or 18 frames.
    // The event at time 0 marks the start of a pass, which lets tests count entries and loops.
    Clip("walk", R"({"loop": true, "fps": 10, "frames": ["art/w0", "art/w1", "art/w2"],
                     "events": [{"time": 0, "op": "Say", "arg": "step"}]})");
    // The same pictures and timing without the loop, to compare wrapping with holding.
    Clip("walk_once", R"({"fps": 10, "frames": ["art/w0", "art/w1", "art/w2"]})");
    // The event at time 0 fires on entry, so the number of "kick" calls tells how often the state
    // was really entered.
    Clip("kick", R"({"frames": [{"time": 0, "sprite": "art/kick"}],
                     "events": [{"time": 0, "op": "Say", "arg": "kick"}]})");
  }
};

TEST_F(AnimatorTest, RequestedStateShowsAtTheNextUpdateNotBefore) {
  eng::GameObject* girl = Animated("Girl", {{"Idle", "anim/idle"}, {"Kick", "anim/kick"}});
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Idle");  // decided at once, drawn at the first update
  EXPECT_EQ(Sprite(girl), "");
  Step();
  EXPECT_EQ(Sprite(girl), "art/idle");

  // The request changes nothing visible until the animator's next update: state name, picture and
  // events all stay with Idle.
  Anim(girl).Play("Kick");
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Idle");
  EXPECT_EQ(Sprite(girl), "art/idle");
  EXPECT_TRUE(Anim(girl).IsPlaying());
  EXPECT_EQ(Rec(girl).CountOf("kick"), 0);

  Step();
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Kick");
  EXPECT_EQ(Sprite(girl), "art/kick");
  // Idle has no events, so the one call comes from entering Kick. The first Step was frame 1, and
  // the request made after it takes effect in frame 2.
  ASSERT_EQ(Rec(girl).calls.size(), 1u);
  EXPECT_EQ(Rec(girl).calls[0].frame, 2u);
}

// Within a frame the order is Update, then the animators, then LateUpdate. The request made in
// Update is therefore carried out between the two readings.
TEST_F(AnimatorTest, PlayInUpdateIsSeenByLateUpdateOfTheSameFrameOnly) {
  eng::GameObject* scene = Animated("Scene", {{"Ready", "anim/idle"}, {"Kick", "anim/kick"}, {"Get", "anim/idle"}});
  auto* tapper = scene->AddComponent<Tapper>();
  Step();
  tapper->tap = true;
  Step();
  // One tap cannot both kick and see the state after it: the change waits for the animators.
  EXPECT_EQ(tapper->afterPlay, "Ready");
  EXPECT_EQ(tapper->inLateUpdate, "Kick");
}

TEST_F(AnimatorTest, PlayStateOperationWorksThroughMessages) {
  eng::GameObject* girl = Animated("Girl", {{"Idle", "anim/idle"}, {"Kick", "anim/kick"}});
  Step();
  // The message takes the same path as a direct Play: it is accepted at once, but the state
  // changes only at the next update.
  EXPECT_TRUE(eng::SendMessage(*girl, "Play_State", std::string("Kick")));
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Idle");
  Step();
  EXPECT_EQ(Anim(girl).CurrentStateName(), "Kick");
}

// A picture shows from its own time on, that time included: 5 frames are 0.083 s and still art/w0,
// 6 frames are 0.1 s and already art/w1. At 18 frames, 0.3 s, the loop wraps to art/w0 while the
// holding clip stays on art/w2.
TEST_F(AnimatorTest, FramesFollowTheirTimesAndLoopOrHold) {
  struct Case {
    bool loop;
    int framesAfterEntry;  // 1/60 s each
    const char* sprite;
  };
  const Case cases[] = {
      {true, 0, "art/w0"},   {true, 5, "art/w0"},  {true, 6, "art/w1"},   {true, 12, "art/w2"},
      {true, 17, "art/w2"},  {true, 18, "art/w0"}, {true, 24, "art/w1"},  {false, 17, "art/w2"},
      {false, 18, "art/w2"}, {false, 40, "art/w2"}, {false, 400, "art/w2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.loop ? "loop" : "hold") << " after " << c.framesAfterEntry);
    eng::GameObject* o = Animated("Walker", {{"Walk", c.loop ? "anim/walk" : "anim/walk_once"}});
    // The first step enters the state at time 0 without advancing it; only the steps after it move
    // the playhead. The "1 +" in the other tests has the same reason.
    Step(1 + c.framesAfterEntry);
    EXPECT_EQ(Sprite(o), c.sprite);
    // All cases run in one world, so the walker is removed before the next one is made.
    eng::Destroy(o);
  }
}

TEST_F(AnimatorTest, HoldingClipReportsItsEnd) {
  eng::GameObject* once = Animated("Once", {{"Walk", "anim/walk_once"}});
  eng::GameObject* loop = Animated("Loop", {{"Walk", "anim/walk"}});
  // 9 frames are 0.15 s, half of the 0.3 s clip. The next 9 bring both objects to exactly 0.3 s,
  // where the holding clip counts as finished.
  Step(1 + 9);
  EXPECT_NEAR(Anim(once).NormalizedTime(), 0.5f, 1e-4);
  EXPECT_TRUE(Anim(once).IsPlaying());
  Step(9);
  EXPECT_FLOAT_EQ(Anim(once).NormalizedTime(), 1.0f);
  EXPECT_FALSE(Anim(once).IsPlaying());
  // 24 frames in all are 0.4 s: one whole pass and a third of the next, so the loop reads about
  // 1.33 and not 0.33.
  Step(6);
  EXPECT_NEAR(Anim(loop).NormalizedTime(), 0.4f / 0.3f, 1e-4);  // a loop counts its passes
  EXPECT_TRUE(Anim(loop).IsPlaying());
}

TEST_F(AnimatorTest, SpriteFramesReachAnyPictureTarget) {
  eng::GameObject* o = eng::CreateObject("Icon");
  // The object stays inactive until States is set, because an animator reads its states when it
  // wakes. Animated() does the same but would add a SpriteRenderer, and here Picture has to be the
  // target.
  o->SetActive(false);
  auto* picture = o->AddComponent<Picture>();
  o->AddComponent<eng::Animator>()->States = {{"Walk", "anim/walk"}};
  o->SetActive(true);
  Step(1 + 6);
  EXPECT_EQ(picture->frame, "art/w1");
}

// ---- events ----

class EventTest : public AnimWorld {
 protected:
  void SetUp() override {
    AnimWorld::SetUp();
    // The events are listed out of time order on purpose: they must fire by their times, not by
    // their place in the file. Both clips below share them.
    const char* events = R"("events": [{"time": 0.5, "op": "Say", "arg": "end"},
                                        {"time": 0, "op": "Say", "arg": "start"},
                                        {"time": 0.25, "op": "Say", "arg": "mid"}])";
    // 0.5 s is 30 frames. The "end" event sits exactly on the clip's end, where a loop also begins
    // its next pass.
    Clip("pulse", std::string(R"({"length": 0.5, "loop": true, )") + events + "}");
    Clip("pulse_once", std::string(R"({"length": 0.5, )") + events + "}");
  }
};

TEST_F(EventTest, EachEventFiresAtItsTimeAndAgainOnEveryLoop) {
  eng::GameObject* o = Animated("Pulse", {{"Pulse", "anim/pulse"}});
  Step(1 + 45);
  // Entry is frame 1, so 0.25 s later is frame 16 and 0.5 s later is frame 31. In frame 31 the old
  // pass fires its "end" before the new one fires its "start"; the second "mid" follows 15 frames
  // later, in frame 46.
  const std::vector<std::pair<std::string, std::uint64_t>> expected = {
      {"start", 1}, {"mid", 16}, {"end", 31}, {"start", 31}, {"mid", 46}};
  ASSERT_EQ(Rec(o).calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Rec(o).calls[i].what, expected[i].first) << i;
    EXPECT_EQ(Rec(o).calls[i].frame, expected[i].second) << i;
  }
}

TEST_F(EventTest, HoldingClipFiresEachEventOnce) {
  eng::GameObject* o = Animated("Pulse", {{"Pulse", "anim/pulse_once"}});
  // 199 frames after entry are about 3.3 s, more than six times the clip's length, so a clip that
  // wrongly looped would repeat its events.
  Step(200);
  EXPECT_EQ(Rec(o).Whats(), (std::vector<std::string>{"start", "mid", "end"}));
}

TEST_F(EventTest, ManyLoopsInOneUpdateFireEveryPassInOrder) {
  // Ten times faster: a pass takes three frames, several events land in one update.
  eng::GameObject* o = Animated("Pulse", [](eng::Animator& a) {
    a.States = {{"Pulse", "anim/pulse"}};
    // Each 1/60 s frame now moves the playhead by 1/6 s, so some updates cross more than one
    // event.
    a.Speed = 10;
  });
  Step(1 + 60);  // 10 s of clip time: 20 passes
  // There is one start more than ends: at exactly 10 s the 20th pass ends and the 21st begins, but
  // its "mid" is still ahead.
  EXPECT_EQ(Rec(o).CountOf("start"), 21);
  EXPECT_EQ(Rec(o).CountOf("mid"), 20);
  EXPECT_EQ(Rec(o).CountOf("end"), 20);
  const auto whats = Rec(o).Whats();
  // Counts alone would miss a swapped pair, so each call is also checked against the one before
  // it: start, mid, end, then start again.
  for (size_t i = 0; i + 1 < whats.size(); ++i) {
    const std::string& next = whats[i] == "start" ? "mid" : whats[i] == "mid" ? "end" : "start";
    ASSERT_EQ(whats[i + 1], next) << "at " << i;
  }
}

TEST_F(EventTest, EventThatHidesTheObjectEndsTheUpdate) {
  // The first Ping shares its time with Hide and comes after it in the file, so it would fire in
  // the same update; the second is due later. Hide deactivates the object, and neither may follow.
  Clip("vanish", R"({"length": 1, "events": [{"time": 0.1, "op": "Hide"}, {"time": 0.1, "op": "Ping"},
                                             {"time": 0.2, "op": "Ping"}]})");
  eng::GameObject* o = Animated("Ghost", {{"Vanish", "anim/vanish"}});
  // 20 frames are 0.33 s, past both Ping times.
  Step(1 + 20);
  EXPECT_EQ(Rec(o).Whats(), std::vector<std::string>{"hide"});
  EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(EventTest, EventArgumentsReachTheOperation) {
  // The JSON number arrives as the operation's int argument. The clip has no length of its own,
  // yet its event at time 0 still fires on entry.
  Clip("count", R"({"events": [{"time": 0, "op": "Count_To", "arg": 3}]})");
  eng::GameObject* o = Animated("Counter", {{"Count", "anim/count"}});
  Step();
  EXPECT_EQ(Rec(o).Whats(), std::vector<std::string>{"n=3"});
}

// ---- chained states ----

class ChainTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    // 0.2 s is 12 frames. The event lies exactly on the end, so it must still fire although the
    // state is left in that same update.
    Clip("hit", R"({"length": 0.2, "next": "Idle", "frames": [{"time": 0, "sprite": "art/hit"}],
                    "events": [{"time": 0.2, "op": "Say", "arg": "hit-end"}]})");
    Clip("idle_said", R"({"frames": [{"time": 0, "sprite": "art/idle"}],
                          "events": [{"time": 0, "op": "Say", "arg": "idle-start"}]})");
    // 0.19 s falls between two frames: 11 frames give 0.183 s and 12 give 0.2 s, so the end is
    // always overshot by 0.01 s at normal speed.
    Clip("trip", R"({"length": 0.19, "next": "Walk"})");
  }
};

TEST_F(ChainTest, ClipEndEntersItsNextStateInTheSameUpdate) {
  eng::GameObject* o = Animated("Girl", {{"Idle", "anim/idle_said"}, {"Hit", "anim/hit"}});
  Step();
  Anim(o).Play("Hit");
  Step(1 + 11);  // Hit entered at frame 2; 0.183 s played
  EXPECT_EQ(Anim(o).CurrentStateName(), "Hit");
  EXPECT_EQ(Sprite(o), "art/hit");
  Step();  // 0.2 s: the end
  EXPECT_EQ(Anim(o).CurrentStateName(), "Idle");
  EXPECT_EQ(Sprite(o), "art/idle");
  // The first "idle-start" is from frame 1. In frame 14 the ending state fires its last event
  // before the next state fires its first.
  EXPECT_EQ(Rec(o).Whats(), (std::vector<std::string>{"idle-start", "hit-end", "idle-start"}));
  EXPECT_EQ(Rec(o).calls.back().frame, 14u);
}

TEST_F(ChainTest, StateNextReplacesTheClipsNext) {
  // The last two values of Hit are its speed, 1, and its next state. "Rest" there takes the place
  // of the "Idle" named in the clip file.
  eng::GameObject* o = Animated("Girl", {{"Idle", "anim/idle"}, {"Hit", "anim/hit", 1, "Rest"}, {"Rest", "anim/kick"}});
  // Asked before the first update, so the first step enters Hit and not the default Idle; 12 more
  // frames reach its end at 0.2 s.
  Anim(o).Play("Hit");
  Step(1 + 12);
  EXPECT_EQ(Anim(o).CurrentStateName(), "Rest");
}

TEST_F(ChainTest, TimePastTheEndCarriesIntoTheNextState) {
  eng::GameObject* o = Animated("Girl", {{"Trip", "anim/trip"}, {"Walk", "anim/walk"}});
  Step(1 + 12);  // 0.2 s: 0.01 s past the trip
  EXPECT_EQ(Anim(o).CurrentStateName(), "Walk");
  // The 0.01 s left over is about 0.033 of the 0.3 s walk. Had the time been dropped at the
  // change, this would read 0, well outside the tolerance.
  EXPECT_NEAR(Anim(o).NormalizedTime(), 0.01f / 0.3f, 1e-3);
}

// ---- keys ----

TEST_F(AnimWorld, KeysMovePositionScaleAlphaAndActiveOfObjectAndChildren) {
  // A track with no path, or with ".", drives the animator's own object; "Body/Fx" goes down
  // through the children. Numbers blend between keys, while "active" keeps its last key until the
  // next one is reached.
  Clip("show", R"({"length": 1, "tracks": [
      {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 4]}]},
      {"path": ".", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]},
      {"path": "Body", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]},
      {"path": "Body/Fx", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]}]})");
  eng::GameObject* hero = Animated("Hero", {{"Show", "anim/show"}});
  // The starting x and y are values the keys must overwrite; the depths 5 and 7 are there to show
  // that they survive.
  hero->transform().SetLocalPosition({9, 9, 5});
  hero->transform().SetLocalScale({1, 1, 7});
  // The children are added after the animator has woken but before its first update, and the paths
  // still find them.
  eng::GameObject* body = eng::CreateObject("Body", &hero->transform());
  auto* bodySprite = body->AddComponent<eng::SpriteRenderer>();
  eng::GameObject* fx = eng::CreateObject("Fx", &body->transform());

  Step(1 + 15);  // 0.25 s
  // A quarter of the way, x is 0.25 * 2 = 0.5, y is 0.25 * 4 = 1 and the scale is 1 + 0.25 * 2 =
  // 1.5. Alpha reaches 0 at 0.5 s, so it is halfway down.
  const eng::Vec3 p = hero->transform().LocalPosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-4);
  EXPECT_NEAR(p.y, 1.0f, 1e-4);
  EXPECT_EQ(p.z, 5.0f);  // keys with x and y leave the depth alone
  EXPECT_NEAR(hero->transform().LocalScale().x, 1.5f, 1e-4);
  EXPECT_EQ(hero->transform().LocalScale().z, 7.0f);
  EXPECT_NEAR(bodySprite->Alpha(), 0.5f, 1e-4);
  EXPECT_FALSE(fx->ActiveSelf());

  Step(15);  // 0.5 s
  EXPECT_NEAR(bodySprite->Alpha(), 0.0f, 1e-4);
  EXPECT_TRUE(fx->ActiveSelf());

  Step(60);  // past the end: the last keys hold
  EXPECT_EQ(hero->transform().LocalPosition(), (eng::Vec3{2, 4, 5}));
  EXPECT_EQ(hero->transform().LocalScale(), (eng::Vec3{3, 3, 7}));
}

TEST_F(AnimatorTest, ClipThatHidesItsObjectRestartsInTheDefaultStateWhenShown) {
  // The clip hides its own object at 0.1 s, frame 6 after entry. The "late" event at 0.2 s is then
  // never reached.
  Clip("vanish", R"({"length": 0.5, "tracks": [{"property": "active", "keys": [{"time": 0, "value": true},
                                                                                {"time": 0.1, "value": false}]}],
                     "events": [{"time": 0.2, "op": "Say", "arg": "late"}]})");
  eng::GameObject* o = Animated("Ghost", {{"Idle", "anim/idle"}, {"Vanish", "anim/vanish"}});
  Anim(o).Play("Vanish");
  Step(1 + 5);
  EXPECT_TRUE(o->ActiveSelf());
  Step();
  EXPECT_FALSE(o->ActiveSelf());
  // Half a second passes while the object is hidden, enough to reach "late" if the clip still ran.
  Step(30);
  o->SetActive(true);
  // No Default is set, so the first state listed is the default. It is chosen as soon as the
  // object is shown, before an update draws it.
  EXPECT_EQ(Anim(o).CurrentStateName(), "Idle");
  Step();
  EXPECT_EQ(Sprite(o), "art/idle");
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_EQ(Rec(o).CountOf("late"), 0);
}

// ---- freezing, speed, clocks ----

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndGoesOnWhenEnabled) {
  Clip("tick", R"({"loop": true, "fps": 10, "frames": ["art/w0", "art/w1", "art/w2"],
                   "events": [{"time": 0.1, "op": "Ping"}]})");
  eng::GameObject* o = Animated("Clock", {{"Tick", "anim/tick"}, {"Idle", "anim/idle"}});
  Step(1 + 3);  // 0.05 s
  Anim(o).SetEnabled(false);
  Step(30);
  EXPECT_EQ(Sprite(o), "art/w0");
  EXPECT_EQ(Rec(o).CountOf("ping"), 0);
  EXPECT_FALSE(Anim(o).IsPlaying());
  EXPECT_EQ(Anim(o).CurrentStateName(), "Tick");

  Anim(o).SetEnabled(true);
  // 3 frames before the freeze and 2 after make 5, or 0.083 s: the 30 frozen frames do not count,
  // and the clip goes on from where it stood.
  Step(2);
  EXPECT_EQ(Sprite(o), "art/w0");
  Step();  // 0.1 s of play in all
  EXPECT_EQ(Sprite(o), "art/w1");
  EXPECT_EQ(Rec(o).CountOf("ping"), 1);

  Anim(o).SetEnabled(false);
  // A disabled animator keeps the request and carries it out once enabled, unlike one on a hidden
  // object, which drops it.
  Anim(o).Play("Idle");  // waits for the animator to run again
  Step(5);
  EXPECT_EQ(Anim(o).CurrentStateName(), "Tick");
  Anim(o).SetEnabled(true);
  Step();
  EXPECT_EQ(Anim(o).CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedScalesThePlayhead) {
  struct Case {
    float animatorSpeed, stateSpeed;
    int framesAfterEntry;
    const char* sprite;
  };
  // The playhead moves by frame time times both speeds, so 3 frames at 2, 12 at 0.5 and 6 at 2 *
  // 0.5 each come to 0.1 s and art/w1. A negative speed stands still: running backwards, 100
  // frames would wrap to 0.133 s and show art/w1.
  const Case cases[] = {{2, 1, 2, "art/w0"},   {2, 1, 3, "art/w1"},    {1, 0.5f, 11, "art/w0"},
                        {1, 0.5f, 12, "art/w1"}, {2, 0.5f, 6, "art/w1"}, {0, 1, 100, "art/w0"},
                        {1, 0, 100, "art/w0"},   {-1, 1, 100, "art/w0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.animatorSpeed << " x " << c.stateSpeed << " after " << c.framesAfterEntry);
    eng::GameObject* o = Animated("Walker", [&](eng::Animator& a) {
      a.States = {{"Walk", "anim/walk", c.stateSpeed}};
      a.SetSpeed(c.animatorSpeed);
    });
    Step(1 + c.framesAfterEntry);
    EXPECT_EQ(Sprite(o), c.sprite);
    eng::Destroy(o);
  }
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
  eng::GameObject* game = Animated("Game", {{"Walk", "anim/walk"}});
  eng::GameObject* menu = Animated("Menu", [](eng::Animator& a) {
    a.States = {{"Walk", "anim/walk"}};
    a.UpdateMode = eng::AnimUpdateMode::UnscaledTime;
  });
  // The scale is 0 before either animator has run. The game's clip still enters its state, shows
  // its first picture and fires its event at time 0, then stays there.
  eng::Time::SetScale(0);
  Step(1 + 6);
  EXPECT_EQ(Sprite(game), "art/w0");
  EXPECT_EQ(Sprite(menu), "art/w1");
  EXPECT_EQ(Rec(game).CountOf("step"), 1);
}

// ---- requests ----

TEST_F(AnimatorTest, PlayingTheCurrentStateGoesOnUnlessARestartIsAsked) {
  eng::GameObject* o = Animated("Girl", {{"Walk", "anim/walk"}, {"Run", "anim/idle"}, {"Jump", "anim/kick"}});
  Step(1 + 9);  // 0.15 s
  Anim(o).Play("Walk");
  Step();
  // 9 frames plus this one make 10, so the request neither rewound the playhead nor cost a frame.
  EXPECT_NEAR(Anim(o).NormalizedTime(), (10.0f / 60) / 0.3f, 1e-4);
  EXPECT_EQ(Rec(o).CountOf("step"), 1);

  // Restart enters the state again from time 0, so the "step" event at time 0 fires a second time.
  Anim(o).Play("Walk", PlayMode::Restart);
  Step();
  EXPECT_FLOAT_EQ(Anim(o).NormalizedTime(), 0);
  EXPECT_EQ(Rec(o).CountOf("step"), 2);

  Anim(o).Play("Run");
  Anim(o).Play("Walk");  // back to the current state before the change showed: nothing happens
  Step();
  EXPECT_EQ(Anim(o).CurrentStateName(), "Walk");
  // Entering Walk again would have made this 3.
  EXPECT_EQ(Rec(o).CountOf("step"), 2);

  Anim(o).Play("Run");
  Anim(o).Play("Jump");  // the last request wins
  Step();
  EXPECT_EQ(Anim(o).CurrentStateName(), "Jump");
}

TEST_F(AnimatorTest, HiddenObjectRestartsInTheDefaultStateUnlessToldToKeepIt) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep" : "restart");
    eng::GameObject* o = Animated("Girl", [&](eng::Animator& a) {
      a.States = {{"Idle", "anim/idle"}, {"Walk", "anim/walk"}, {"Kick", "anim/kick"}};
      a.KeepStateOnDisable = keep;
    });
    // Asked before the first update, so Walk is entered there and 6 more frames bring it to
    // art/w1.
    Anim(o).Play("Walk");
    Step(1 + 6);
    o->SetActive(false);
    Anim(o).Play("Kick");  // ignored: the object is hidden
    Step(3);
    o->SetActive(true);
    Step();
    EXPECT_EQ(Anim(o).CurrentStateName(), keep ? "Walk" : "Idle");
    // With the state kept, art/w1 shows that the playhead was kept too: a Walk started afresh
    // would show art/w0.
    EXPECT_EQ(Sprite(o), keep ? "art/w1" : "art/idle");
    EXPECT_EQ(Rec(o).CountOf("kick"), 0);
    eng::Destroy(o);
  }
}

TEST_F(AnimatorTest, AnimatorAddedByCodeTakesItsStatesOnReload) {
  eng::GameObject* o = eng::CreateObject("Girl");
  o->AddComponent<eng::SpriteRenderer>();
  auto* anim = o->AddComponent<eng::Animator>();  // wakes at once, with nothing to play
  EXPECT_TRUE(eng::Log::ContainsError("Animator on Girl: no states (set \"Controller\" or \"States\")"));
  Step();
  anim->States = {{"Idle", "anim/idle"}, {"Walk", "anim/walk"}};
  anim->Default = "Walk";
  // The animator read its fields when it woke, so new ones need a Reload. The starting state is
  // then known at once, and the step after it enters at time 0.
  anim->Reload();
  EXPECT_EQ(anim->CurrentStateName(), "Walk");
  Step(1 + 6);
  EXPECT_EQ(Sprite(o), "art/w1");
}

TEST_F(AnimatorTest, UnknownStateIsReportedOnceAndChangesNothing) {
  eng::GameObject* o = Animated("Girl", {{"Idle", "anim/idle"}});
  for (int i = 0; i < 5; ++i) {
    Anim(o).Play("Nope");
    Step();
  }
  EXPECT_EQ(Anim(o).CurrentStateName(), "Idle");
  EXPECT_TRUE(eng::Log::ContainsError("Animator on Girl: no state \"Nope\""));
  // Five requests give one line. The prefix matches all messages about this animator, so no other
  // complaint has come up either.
  EXPECT_EQ(eng::Log::CountPrefix("Animator on Girl:"), 1);
}

}  // namespace
}  // namespace animtest

namespace animtest {
namespace {

// Spawns an animated object from inside a physics step, as a contact handler would.
class SpawningSystem : public eng::EngineSystem {
 public:
  // Also the guard that makes FixedStep spawn only once.
  eng::GameObject* spawned = nullptr;
  void FixedStep(float) override {
    if (spawned) return;
    spawned = eng::CreateObject("Puff");
    // Kept inactive until States is set; SetActive(true) then wakes the animator in the middle of
    // the engine's walk.
    spawned->SetActive(false);
    spawned->AddComponent<eng::SpriteRenderer>();
    spawned->AddComponent<eng::Animator>()->States = {{"Idle", "anim/idle"}};
    spawned->SetActive(true);
  }
};

TEST_F(AnimatorTest, FirstAnimatorMayWakeInsideAnotherSystemsStep) {
  // The animation system is made on first use, here while the engine walks its systems.
  ASSERT_EQ(H().engine().FindSystem<eng::AnimationSystem>(), nullptr);
  SpawningSystem spawner;
  eng::EngineSystem after;  // one more system behind it in the engine's list
  H().engine().AddSystem(&spawner);
  H().engine().AddSystem(&after);
  Step(3);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(Sprite(spawner.spawned), "art/idle");
  // Both systems are locals and the engine holds their addresses. They must come off the list
  // here, because TearDown destroys the engine only after they are gone.
  H().engine().RemoveSystem(&spawner);
  H().engine().RemoveSystem(&after);
}

}  // namespace
}  // namespace animtest
