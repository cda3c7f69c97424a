// Timed routines: when they resume, and every way they end.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"

namespace {

class Stepper : public eng::Component {
 public:
  std::vector<std::string> log;
  int beats = 0;
  bool gate = false;

  eng::Routine Timed(float seconds) {
    log.push_back("begin");
    co_await eng::Wait(seconds);
    log.push_back("after " + std::to_string(eng::Time::Frame()));
  }
  eng::Routine Realtime(float seconds) {
    co_await eng::WaitRealtime(seconds);
    log.push_back("real");
  }
  eng::Routine Forever() {
    // The beat is counted before the wait, so starting the routine adds one at once and each later
    // frame adds one more. The counts in the tests below rely on this.
    for (;;) {
      ++beats;
      co_await eng::NextFrame();
    }
  }
  eng::Routine Gated() {
    // The condition reads the gate through the component each time it is checked, so a test can
    // open it after the routine has started.
    co_await eng::WaitUntil([this] { return gate; });
    log.push_back("gate");
  }
  eng::Routine EndOfFrameThenNext() {
    co_await eng::EndOfFrame();
    log.push_back("eof " + std::to_string(eng::Time::Frame()));
    co_await eng::NextFrame();
    log.push_back("next " + std::to_string(eng::Time::Frame()));
  }
  eng::Routine OnTween(eng::Tween t) {
    co_await eng::WaitTween(t);
    log.push_back("tween done");
  }
  eng::Routine HidesItself() {
    // The object is hidden while the routine is still running its first part; the log entry after
    // the wait would betray a resume.
    gameObject().SetActive(false);
    co_await eng::NextFrame();
    log.push_back("should not run");
  }
  eng::Routine Parent() {
    // The child runs to its own first wait inside StartRoutine, so "begin" is logged before the
    // parent starts waiting for it.
    auto child = StartRoutine(Timed(0.1f), "child");
    co_await eng::WaitRoutine(child);
    log.push_back("parent after child");
  }
  eng::Routine Throws() {
    co_await eng::NextFrame();
    throw std::runtime_error("boom");
  }
};

class Routines : public ::testing::Test {
 protected:
  Stepper* MakeStepper() { return eng::CreateObject("S")->AddComponent<Stepper>(); }
  eng::Harness h;
};

TEST_F(Routines, RunToFirstWaitAtOnceThenResumeWhenGameTimeHasPassed) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Timed(0.5f), "Timed");
  ASSERT_EQ(s->log, std::vector<std::string>{"begin"});
  // 29 frames are about 0.483 s, just short of the 0.5 s wait.
  h.StepFrames(29);
  EXPECT_EQ(s->log.size(), 1u);
  h.StepFrames(1);  // 30 frames of 1/60 s
  EXPECT_EQ(s->log.back(), "after 30");
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Timed(0.2f));
  s->StartRoutine(s->Realtime(0.2f));
  eng::Time::SetScale(0);
  // One second of frames passes with game time stopped: the real-time wait of 0.2 s ends, the
  // game-time wait has used up nothing and still needs its full 0.2 s afterwards.
  h.StepSeconds(1);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "real"}));
  eng::Time::SetScale(1);
  h.StepSeconds(0.25f);
  EXPECT_EQ(s->log.size(), 3u);
}

TEST_F(Routines, NeverResumeInTheFrameTheyWaitedInExceptAtEndOfFrame) {
  Stepper* s = MakeStepper();
  h.StepFrames(1);
  // Started after frame 1, so the end-of-frame wait resumes within frame 2, and the wait that
  // follows it holds until frame 3.
  s->StartRoutine(s->EndOfFrameThenNext());
  h.StepFrames(2);
  EXPECT_EQ(s->log, (std::vector<std::string>{"eof 2", "next 3"}));
  // A zero wait still lasts one frame.
  s->log.clear();
  s->StartRoutine(s->Timed(0));
  EXPECT_EQ(s->log.size(), 1u);
  h.StepFrames(1);
  EXPECT_EQ(s->log.back(), "after 4");
}

TEST_F(Routines, StopByNameByHandleAndAll) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Forever(), "Beat");
  auto second = s->StartRoutine(s->Forever(), "Other");
  h.StepFrames(2);
  // Two routines with one beat at the start and two from the frames: 2 * 3 = 6. With "Beat"
  // stopped, two more frames add only 2.
  EXPECT_EQ(s->beats, 6);
  s->StopRoutine("Beat");
  EXPECT_FALSE(s->IsRoutineRunning("Beat"));
  h.StepFrames(2);
  EXPECT_EQ(s->beats, 8);
  s->StopRoutine(second);
  EXPECT_FALSE(second.Running());
  h.StepFrames(2);
  EXPECT_EQ(s->beats, 8);
  s->StartRoutine(s->Forever());
  s->StartRoutine(s->Forever());
  // Stopped before any frame passes, so the two new routines add just their starting beats: 8 + 2
  // = 10.
  s->StopAllRoutines();
  h.StepFrames(2);
  EXPECT_EQ(s->beats, 10);  // each ran once, up to its first wait
}

TEST_F(Routines, EndWhenTheObjectIsHiddenOrDestroyedButNotWhenOnlyTheComponentIsDisabled) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Forever(), "Beat");
  s->SetEnabled(false);
  h.StepFrames(3);
  // One beat at the start and three from the frames: disabling the component did not hold the
  // routine up.
  EXPECT_EQ(s->beats, 4);
  s->gameObject().SetActive(false);
  h.StepFrames(3);
  EXPECT_EQ(s->beats, 4);
  s->gameObject().SetActive(true);
  h.StepFrames(3);
  EXPECT_EQ(s->beats, 4);  // showing it again does not bring the routine back

  Stepper* t = MakeStepper();
  t->StartRoutine(t->Forever(), "Beat");
  eng::Destroy(&t->gameObject());
  h.StepFrames(3);
  // The count covers the whole scheduler, so zero also shows that the routine of the hidden object
  // was removed and not merely paused.
  EXPECT_EQ(h.engine().Routines().Count(), 0u);
}

TEST_F(Routines, ARoutineThatHidesItsOwnObjectStopsAtItsNextWait) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->HidesItself());
  h.StepFrames(3);
  EXPECT_TRUE(s->log.empty());
  EXPECT_EQ(h.engine().Routines().Count(), 0u);
}

TEST_F(Routines, StartingOnAHiddenObjectIsRefusedWithALogLine) {
  Stepper* s = MakeStepper();
  s->gameObject().SetActive(false);
  auto handle = s->StartRoutine(s->Forever(), "Beat");
  EXPECT_FALSE(handle.Running());
  // Calling the routine function runs none of its body; that begins in StartRoutine, which refused
  // here, so not even the first beat was counted.
  EXPECT_EQ(s->beats, 0);
  EXPECT_EQ(eng::Log::CountPrefix("Routine 'Beat' couldn't be started"), 1);
}

TEST_F(Routines, WaitForConditionTweenAndAnotherRoutine) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Gated());
  h.StepFrames(3);
  EXPECT_TRUE(s->log.empty());
  s->gate = true;
  h.StepFrames(1);
  EXPECT_EQ(s->log, std::vector<std::string>{"gate"});

  float v = 0;
  eng::Tween t = eng::Tweens::Value(0, 1, 0.25f, [&](float x) { v = x; });
  s->StartRoutine(s->OnTween(t));
  // 0.2 s is short of the tween's 0.25 s, so the log still holds only "gate"; the next 0.1 s takes
  // it past the end.
  h.StepSeconds(0.2f);
  EXPECT_EQ(s->log.size(), 1u);
  h.StepSeconds(0.1f);
  EXPECT_EQ(s->log.back(), "tween done");

  s->log.clear();
  s->StartRoutine(s->Parent());
  h.StepSeconds(0.2f);
  EXPECT_EQ(s->log.back(), "parent after child");
}

TEST_F(Routines, StoppingARoutineLeavesItsTweenRunning) {
  Stepper* s = MakeStepper();
  float v = 0;
  eng::Tween t = eng::Tweens::Value(0, 1, 0.5f, [&](float x) { v = x; });
  s->StartRoutine(s->OnTween(t), "Waiter");
  // Only the waiter goes. The tween belongs to no routine, so it reaches 1 after its 0.5 s with
  // nobody left to log it.
  s->StopRoutine("Waiter");
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_TRUE(s->log.empty());
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  Stepper* s = MakeStepper();
  s->StartRoutine(s->Throws(), "Throws");
  s->StartRoutine(s->Forever());
  h.StepFrames(3);
  EXPECT_EQ(eng::Log::CountPrefix("Routine 'Throws' stopped by an exception: boom"), 1);
  // One beat at the start and three from the frames: the exception in the first frame did not
  // disturb the other routine.
  EXPECT_EQ(s->beats, 4);
}

}  // namespace
