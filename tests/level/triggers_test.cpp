// Trigger areas: who sets them off, what they send or show, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/BounceBlock.h"
#include "tests/level/LevelWorld.h"

using namespace leveltest;

// Records the messages it answers.
class Inbox : public eng::Component {
 public:
  // One received Ping. `from` names the object passed with the message, not the area that sent it,
  // and `at` is the engine clock on arrival, which the delay test compares with the entry times.
  struct Letter {
    std::string from;
    double at;
  };
  std::vector<Letter> got;
  // A null object is recorded as "(none)" instead of being dropped, so a call that carries no body
  // still counts and can be told from one that carries the girl.
  void Ping(eng::GameObject* _obj) { got.push_back({_obj ? _obj->Name() : "(none)", eng::Time::Now()}); }
};
GL_REFLECT_SELF(Inbox) { r.Op("Ping", &Inbox::Ping); }

namespace {

// The sprite renderer is there so that tests can check which components switch their own area's
// picture off at the start.
json Area(const std::string& name, float x, json component, json children = json::array()) {
  return Obj(name, {Box(2, 2, true), std::move(component), {{"type", "SpriteRenderer"}}},
             {{"position", {x, 0, 0}}, {"children", std::move(children)}});
}

// Every test here loads through LoadWith, then moves bodies with Put and Leave instead of playing
// the level.
class Triggers : public LevelWorld {
 protected:
  void LoadWith(json objects) {
    objects.push_back(Obj("Receiver", {{{"type", "Inbox"}}}, {{"position", {0, 50, 0}}}));
    // The crate stands for any body that is not the girl. Without gravity it stays at the height
    // where Put sets it, and it starts at the spot Leave sends it back to.
    objects.push_back(Obj("Crate", {{{"type", "Rigidbody2D"}, {"GravityScale", 0}}, Box(1, 1, false)},
                          {{"tag", "Enemy"}, {"position", {-200, 0, 0}}}));
    Load(std::move(objects));
    // The director is not in the list built here, so its inbox can only be added once the scene is
    // loaded.
    Find("Director").AddComponent<Inbox>();
    h.StepFrames(1);
    HoldDirector("Playing");
  }
  // Puts a body in an area (or anywhere) and lets the physics notice.
  void Put(eng::GameObject& body, float x) {
    // The body jumps straight to height 0 at x without crossing the areas between. Contacts come
    // from physics steps, so frames must run before a test looks at the result.
    body.transform().SetPosition({x, 0, 0});
    h.StepFrames(3);
  }
  // Both spots are far from the areas, which the tests place at x 10 to 40, and they differ so
  // that the girl and the crate do not meet there.
  void Leave(eng::GameObject& body) { Put(body, body.CompareTag(Tags::Player) ? -100.0f : -200.0f); }
  // Returns the inbox's live list, not a copy. The named object must exist and carry an Inbox.
  std::vector<Inbox::Letter>& Letters(const std::string& who = "Receiver") {
    return Find(who).GetComponent<Inbox>()->got;
  }
  // Reads the object's own flag, so a child's answer does not depend on whether its parent is
  // shown.
  bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
  eng::GameObject& Crate() { return Find("Crate"); }
};

struct SenderCase {
  const char* name;
  json component;
  const char* receiver;
};

class Senders : public Triggers, public ::testing::WithParamInterface<SenderCase> {};

TEST_P(Senders, TheGirlsEveryEntrySendsWithHerObjectOtherBodiesNothing) {
  LoadWith({Area("Area", 10, GetParam().component)});
  Put(Crate(), 10);
  Leave(Crate());
  EXPECT_TRUE(Letters(GetParam().receiver).empty());

  Put(Girl(), 10);
  // The WaitAndSend2Trigger case sets no _Wait, so its letter too must arrive within the three
  // frames Put takes.
  ASSERT_EQ(Letters(GetParam().receiver).size(), 1u);
  EXPECT_EQ(Letters(GetParam().receiver)[0].from, "Girl");
  // She has to go out first: a second Put at the same x would be no new entry.
  Leave(Girl());
  Put(Girl(), 10);
  EXPECT_EQ(Letters(GetParam().receiver).size(), 2u);  // no once-only flag
}

INSTANTIATE_TEST_SUITE_P(
    EachSender, Senders,
    ::testing::Values(
        SenderCase{"SendOnTrigger", {{"type", "SendOnTrigger"}, {"_Receiver", "Receiver"}, {"Message", "Ping"}}, "Receiver"},
        SenderCase{"Send2PlayManager", {{"type", "Send2PlayManager"}, {"_Message", "Ping"}}, "Director"},
        SenderCase{"WaitAndSend2Trigger",
                   {{"type", "WaitAndSend2Trigger"}, {"_Receiver", "Receiver"}, {"_Message", "Ping"}}, "Receiver"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, AnEventListIsCalledOnTheGirlsEntryWithItsConfiguredArgument) {
  LoadWith({Area("Area", 10,
                 {{"type", "Send2Function"}, {"_Event", {{{"target", "Receiver"}, {"op", "Ping"}, {"arg", nullptr}}}}})});
  Put(Crate(), 10);
  EXPECT_TRUE(Letters().empty());
  Put(Girl(), 10);
  ASSERT_EQ(Letters().size(), 1u);
  EXPECT_EQ(Letters()[0].from, "(none)");  // the contact's body is not passed
}

TEST_F(Triggers, AnEmptyMessageNameOrAMissingReceiverDisablesASender) {
  // A, B and C lack the message name, and D lacks the receiver.
  LoadWith({Area("A", 10, {{"type", "SendOnTrigger"}, {"_Receiver", "Receiver"}}),
            Area("B", 20, {{"type", "Send2PlayManager"}}),
            Area("C", 30, {{"type", "WaitAndSend2Trigger"}, {"_Receiver", "Receiver"}}),
            Area("D", 40, {{"type", "SendOnTrigger"}, {"Message", "Ping"}})});
  for (float x : {10, 20, 30, 40}) {
    Put(Girl(), x);
    Leave(Girl());
  }
  // Gives a delayed send from C time to arrive before the inboxes are checked.
  h.StepSeconds(0.5f);
  EXPECT_TRUE(Letters().empty());
  EXPECT_TRUE(Letters("Director").empty());
}

TEST_F(Triggers, DelayedMessageIsSentOncePerEntryAfterItsOwnWait) {
  LoadWith({Area("Area", 10,
                 {{"type", "WaitAndSend2Trigger"}, {"_Receiver", "Receiver"}, {"_Message", "Ping"}, {"_Wait", 2}})});
  Put(Girl(), 10);
  // Read when Put returns, up to three frames after the contact itself; the 0.05 s tolerance below
  // has to absorb that.
  const double first = eng::Time::Now();
  Leave(Girl());
  // Leave before this and Put after it take three frames each, so taking off six puts `second` 1 s
  // after `first`.
  h.StepSeconds(1.0f - 6 * h.FrameTime());
  Put(Girl(), 10);
  const double second = eng::Time::Now();
  // Now 2.5 s after the first entry and 1.5 s after the second: with a wait of 2 s only the first
  // letter is due.
  h.StepSeconds(1.5f);
  EXPECT_EQ(Letters().size(), 1u);
  h.StepSeconds(1.0f);
  ASSERT_EQ(Letters().size(), 2u);
  // Each wait counts from its own entry (reported after the physics step of that frame).
  EXPECT_NEAR(Letters()[0].at - first, 2.0, 0.05);
  EXPECT_NEAR(Letters()[1].at - second, 2.0, 0.05);
  // The letters are as far apart as the entries, so the second entry neither restarted nor
  // replaced the wait already running.
  EXPECT_NEAR(Letters()[1].at - Letters()[0].at, 1.0, 0.05);
  EXPECT_EQ(Letters()[1].from, "Girl");
}

TEST_F(Triggers, DelayedMessageToAReceiverDestroyedDuringTheWaitIsDropped) {
  LoadWith({Area("Area", 10,
                 {{"type", "WaitAndSend2Trigger"}, {"_Receiver", "Receiver"}, {"_Message", "Ping"}, {"_Wait", 1}})});
  Put(Girl(), 10);
  eng::Destroy(&Find("Receiver"));
  // Runs past the moment the message falls due. The inbox went with its receiver, so what is
  // tested is that the send finds no target and play goes on.
  h.StepSeconds(1.5f);
  EXPECT_EQ(eng::FindObject("Receiver"), nullptr);
}

TEST_F(Triggers, ShowListReactsToAnyBodyAndSkipsEmptyEntries) {
  // The null sits between A and B, so B showing proves the list is followed past an empty entry.
  LoadWith({Area("Area", 10, {{"type", "Send_ActiveObject"}, {"_ObjectList", {"A", nullptr, "B"}}}),
            Obj("A", {}, {{"active", false}}), Obj("B", {}, {{"active", false}})});
  EXPECT_FALSE(Find("Area").GetComponent<eng::SpriteRenderer>()->Enabled());
  Put(Crate(), 10);
  EXPECT_TRUE(Shown("A"));
  EXPECT_TRUE(Shown("B"));
}

// The braces make a json array, because neither element is a string and value pair.
json TwoChildren(bool shown) {
  return {Obj("One", {}, {{"active", shown}}), Obj("Two", {}, {{"active", shown}})};
}

TEST_F(Triggers, ActiveChildrenShowsItsChildrenForTheGirlOnly) {
  LoadWith({Area("Group", 10, {{"type", "Trigger_ActiveChildren"}}, TwoChildren(false))});
  EXPECT_FALSE(Find("Group").GetComponent<eng::SpriteRenderer>()->Enabled());
  Put(Crate(), 10);
  EXPECT_FALSE(Shown("Group/One"));
  Put(Girl(), 10);
  EXPECT_TRUE(Shown("Group/One"));
  EXPECT_TRUE(Shown("Group/Two"));
}

TEST_F(Triggers, HideAfterActiveChildrenHidesChildrenLeftShownUntilTheGirlEnters) {
  // The scene data leaves the children on, so finding them off after loading shows that the
  // component hid them.
  LoadWith({Area("Group", 10, {{"type", "Trigger_HideAfterActiveChildren"}}, TwoChildren(true))});
  EXPECT_FALSE(Shown("Group/One"));
  EXPECT_FALSE(Shown("Group/Two"));
  EXPECT_FALSE(Find("Group").GetComponent<eng::SpriteRenderer>()->Enabled());
  Put(Crate(), 10);
  EXPECT_FALSE(Shown("Group/One"));
  Put(Girl(), 10);
  EXPECT_TRUE(Shown("Group/One"));
  EXPECT_TRUE(Shown("Group/Two"));
}

TEST_F(Triggers, HideTargetChildrenHidesTheTargetsChildrenAndWithoutTargetNothing) {
  LoadWith({Area("Area", 10, {{"type", "Trigger_HideTargetChildren"}, {"_Target", "Platforms"}}),
            Area("Blank", 20, {{"type", "Trigger_HideTargetChildren"}}),
            Obj("Platforms", {}, {{"children", TwoChildren(true)}})});
  Put(Crate(), 10);
  EXPECT_TRUE(Shown("Platforms/One"));
  // The area without a target is tried while the children are still shown; after the real one has
  // hidden them, a wrong hide could not be seen.
  Put(Girl(), 20);
  EXPECT_TRUE(Shown("Platforms/One"));
  // The crate is still inside, so her entry must count even with another body already in the area.
  Put(Girl(), 10);
  EXPECT_FALSE(Shown("Platforms/One"));
  EXPECT_FALSE(Shown("Platforms/Two"));
  EXPECT_TRUE(Shown("Platforms"));
}

TEST_F(Triggers, TriggerOffHidesTheTargetsChildrenOnlyWhenSentActiveTrigger) {
  // The switch has no box of its own: Area turns her entry into the message that sets it off.
  LoadWith({Obj("Switch", {{{"type", "Trigger_Off"}, {"_Target", "Platforms"}, {"_RDR", "Marker"}}}),
            Obj("Marker", {{{"type", "SpriteRenderer"}}}), Obj("Blank", {{{"type", "Trigger_Off"}}}),
            Obj("Platforms", {}, {{"children", TwoChildren(true)}}),
            Area("Area", 10, {{"type", "SendOnTrigger"}, {"_Receiver", "Switch"}, {"Message", "Active_Trigger"}})});
  EXPECT_FALSE(Find("Marker").GetComponent<eng::SpriteRenderer>()->Enabled());
  Find("Blank").SendMessage("Active_Trigger");  // no target: nothing to hide
  Put(Crate(), 10);
  EXPECT_TRUE(Shown("Platforms/One"));
  Put(Girl(), 10);
  EXPECT_FALSE(Shown("Platforms/One"));
  EXPECT_FALSE(Shown("Platforms/Two"));
}

TEST_F(Triggers, TriggerV2KeepsOnlyItsMarkerChildShownUntilActiveTrigger) {
  // Sender is both the marker and the area that wakes its parent. Hidden with its siblings, it
  // would leave her nothing to enter.
  LoadWith({Obj("Group", {{{"type", "Trigger_v2"}, {"_RDR", "Group/Sender"}}},
                {{"children",
                  {Obj("Before", {}), Area("Sender", 10,
                                           {{"type", "SendOnTrigger"}, {"_Receiver", "Group"}, {"Message", "Active_Trigger"}}),
                   Obj("After", {})}}})});
  EXPECT_FALSE(Shown("Group/Before"));
  EXPECT_TRUE(Shown("Group/Sender"));
  EXPECT_FALSE(Shown("Group/After"));
  EXPECT_FALSE(Find("Group/Sender").GetComponent<eng::SpriteRenderer>()->Enabled());
  Put(Crate(), 10);
  EXPECT_FALSE(Shown("Group/After"));
  Put(Girl(), 10);
  EXPECT_TRUE(Shown("Group/Before"));
  EXPECT_TRUE(Shown("Group/After"));
}

TEST_F(Triggers, TriggerV2WithoutItsMarkerSaysSoAndKeepsTheGroupHidden) {
  // The complaint is logged during the load, so the capture is emptied before it to keep earlier
  // lines out of the count.
  eng::Log::ClearCapture();
  LoadWith({Obj("Group", {{{"type", "Trigger_v2"}}}, {{"children", TwoChildren(true)}})});
  EXPECT_FALSE(Shown("Group/One"));
  EXPECT_EQ(eng::Log::CountPrefix("Trigger_v2 \"Group\": _RDR is not set"), 1);
  Find("Group").SendMessage("Active_Trigger");
  EXPECT_TRUE(Shown("Group/One"));
}

TEST_F(Triggers, AfterDestroyCountsFromTheObjectsFirstFrame) {
  // Now and Later set no Delay, and the steps below bracket the default at 15 s.
  LoadWith({Obj("Now", {{{"type", "AfterDestroy"}}}), Obj("Later", {{{"type", "AfterDestroy"}}}, {{"active", false}}),
            Obj("Quick", {{{"type", "AfterDestroy"}, {"Delay", 0.5}}}, {{"children", {Obj("Kid")}}})});
  h.StepSeconds(0.6f);
  EXPECT_EQ(eng::FindObject("Quick"), nullptr);
  EXPECT_EQ(eng::FindObject("Kid"), nullptr);
  h.StepSeconds(4.4f);
  Find("Later").SetActive(true);  // shown 5 s into the level
  // This reaches 14.9 s, with Now still there; the next 0.2 s takes it past 15.
  h.StepSeconds(9.9f);
  EXPECT_NE(eng::FindObject("Now"), nullptr);
  h.StepSeconds(0.2f);
  EXPECT_EQ(eng::FindObject("Now"), nullptr);
  // 19.9 s into the level but only 14.9 s since Later was shown. Counted from the load, it would
  // be gone by now.
  h.StepSeconds(4.8f);
  EXPECT_NE(eng::FindObject("Later"), nullptr);
  h.StepSeconds(0.3f);
  EXPECT_EQ(eng::FindObject("Later"), nullptr);
}

TEST_F(Triggers, PropsWiredToATriggerFireForTheGirlOnly) {
  LoadWith({Obj("Block", {{{"type", "BounceBlock"}}}),
            Area("Area", 10, {{"type", "SendOnTrigger"}, {"_Receiver", "Block"}, {"Message", "Active"}})});
  Put(Crate(), 10);
  // IsActive starts true and turns false when the block fires, so true means the crate did not set
  // it off.
  EXPECT_TRUE(Find("Block").GetComponent<BounceBlock>()->IsActive);
  Put(Girl(), 10);
  EXPECT_FALSE(Find("Block").GetComponent<BounceBlock>()->IsActive);
  // The block has no box here, so the message alone must have put her controller in the forced
  // state.
  EXPECT_TRUE(Ctrl().Forced());
}

}  // namespace
