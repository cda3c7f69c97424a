// Messages, event lists and configured fields: one registry serves them all.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "tests/core/TestComponents.h"

using coretest::Probe;

namespace {

TEST(Messages, ReachEveryComponentThatHasTheOperationWithTheArgumentConverted) {
  eng::Harness h;
  eng::GameObject* o = eng::CreateObject("O");
  auto* a = o->AddComponent<Probe>();
  auto* b = o->AddComponent<Probe>();
  o->AddComponent<coretest::Recorder>();  // has no such operation: skipped quietly
  EXPECT_TRUE(o->SendMessage("Add", 2));
  EXPECT_EQ(a->Count, 2);
  EXPECT_EQ(b->Count, 2);
  o->SendMessage("Scale", 2);  // an int argument reaches a float operation
  EXPECT_FLOAT_EQ(a->Speed, 3.0f);
  o->SendMessage("Ping", std::string("ignored"));  // the argument is dropped when none is declared
  EXPECT_EQ(a->calls.back(), "Ping");
  eng::GameObject* other = eng::CreateObject("Other");
  o->SendMessage("Touch", other);
  EXPECT_EQ(a->calls.back(), "Touch Other");
}

TEST(Messages, NobodyAnsweringWritesALogLine) {
  eng::Harness h;
  eng::GameObject* o = eng::CreateObject("Lonely");
  o->AddComponent<Probe>();
  EXPECT_FALSE(o->SendMessage("Nope"));
  EXPECT_TRUE(eng::Log::ContainsError("SendMessage Nope has no receiver! (Lonely)"));
  // A text cannot stand in for a number: logged, not called.
  o->SendMessage("Add", std::string("three"));
  EXPECT_EQ(o->GetComponent<Probe>()->Count, 0);
  EXPECT_EQ(eng::Log::CountPrefix("SendMessage Add on Lonely: argument three"), 1);
}

TEST(EventLists, CallTheirTargetsInOrderAndSkipTargetsThatAreGone) {
  eng::Harness h;
  eng::GameObject* a = eng::CreateObject("A");
  eng::GameObject* b = eng::CreateObject("B");
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  eng::EventList list;
  list.Add(*a, "Add", 5);
  list.Add(*b, "SetLabel", std::string("hi"));
  list.Add(*a, "Toggle", true);
  list.Invoke();
  EXPECT_EQ(pa->Count, 5);
  EXPECT_TRUE(pa->Flag);
  EXPECT_EQ(pb->Label, "hi");
  eng::Destroy(b);
  h.StepFrames(1);
  list.Invoke();
  EXPECT_EQ(pa->Count, 10);
  // Entries marked dynamic receive the sender's value (a toggle passes its state).
  list.calls[2].passDynamic = true;
  list.Invoke(eng::Value{false});
  EXPECT_FALSE(pa->Flag);
}

TEST(Registry, KnowsTypesByTheirShortNames) {
  eng::Harness h;
  const eng::TypeInfo* t = eng::Registry::Get().Find("Probe");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->FindField("Speed"), nullptr);
  EXPECT_NE(t->FindOp("Add"), nullptr);
  EXPECT_TRUE(t->FindOp("Add")->hasArg);
  EXPECT_EQ(eng::Registry::ShortName(typeid(coretest::Probe)), "Probe");
  // An unregistered component still gets a type entry with its callbacks detected.
  const eng::TypeInfo& rec = eng::Registry::Get().TypeOf<coretest::Recorder>();
  EXPECT_EQ(rec.name, "Recorder");
  EXPECT_EQ(rec.mask, eng::kHasUpdate | eng::kHasFixedUpdate | eng::kHasLateUpdate);
  EXPECT_EQ(eng::Registry::Get().TypeOf<Probe>().mask, 0);
}

}  // namespace
