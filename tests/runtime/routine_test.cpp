// Timed routines: first step at once, each awaitable's timing, stopping, nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"

using namespace eng;

namespace {

// Drives coroutines on a component and checks on which frame each wait ends. The routines append
// to the component's own log, the timed ones with the frame number, and the tests start them, step
// the runner and compare. Frames last 0.1 seconds, so expected frame numbers follow from the wait
// lengths. Starting a routine runs it to its first wait at once, so a log has entries before any
// step.
struct Host : Component {
  std::vector<std::string> log;
  Routine Seconds(float s) {
    log.push_back("start");
    co_await WaitSeconds{s};
    log.push_back("after@" + std::to_string(Time::frameCount()));
  }
  Routine Real(float s) {
    co_await WaitRealSeconds{s};
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine Child() {
    log.push_back("child.first");
    co_await NextFrame{};
    log.push_back("child.end");
  }
  Routine Parent() {
    log.push_back("parent.first");
    co_await Child();
    log.push_back("parent.after");
  }
  Routine Loop() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
  // Only the pointer is kept, so the flag must outlive the wait.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine AwaitOther(RoutineHandle other) {
    co_await other;
    log.push_back("other.done@" + std::to_string(Time::frameCount()));
  }
  Routine StopsItself() {
    log.push_back("a");
    StopAllRoutines();
    log.push_back("b");  // runs on to its next wait, like the usual engines
    co_await NextFrame{};
    log.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogToStderr(false); }
  void TearDown() override { SetLogToStderr(true); }
  HeadlessRunner runner{1, 0.1f};
  // Members are initialised in declaration order, so the runner has to stay above this line for
  // CreateObject to have an engine.
  Host& host = CreateObject("host").AddComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, GameSecondsResumeOnFirstFrameAtOrPastTheWait) {
  host.StartRoutine(host.Seconds(0.25f));
  EXPECT_EQ(host.log, (std::vector<std::string>{"start"}));
  runner.Step(2);  // t = 0.2
  EXPECT_EQ(host.log.size(), 1u);
  runner.Step(1);  // t = 0.3
  EXPECT_EQ(host.log.back(), "after@3");
}

TEST_F(RoutineTest, TimeScaleHoldsGameSecondsButNotRealSeconds) {
  Time::SetTimeScale(0.0f);
  host.StartRoutine(host.Seconds(0.15f));
  host.StartRoutine(host.Real(0.15f));
  runner.Step(3);
  Time::SetTimeScale(1.0f);
  // Two frames of 0.1 cover the real wait of 0.15 even though game time stands still.
  EXPECT_EQ(host.log, (std::vector<std::string>{"start", "real@2"}));
  runner.Step(2);
  // Game time first moves on frame 4, reaching 0.1, and passes 0.15 on frame 5.
  EXPECT_EQ(host.log.back(), "after@5");
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndParentContinues) {
  host.StartRoutine(host.Parent());
  EXPECT_EQ(host.log, (std::vector<std::string>{"parent.first", "child.first"}));
  runner.Step();
  // The parent goes on in the same frame its child ends, with no extra frame between.
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"parent.first", "child.first", "child.end", "parent.after"}));
  EXPECT_EQ(host.runningRoutines(), 0u);
}

TEST_F(RoutineTest, StoppedByDisableDestroyAndStopAll) {
  host.StartRoutine(host.Loop());
  runner.Step(2);
  // One tick comes from the start and one from each of the two steps.
  EXPECT_EQ(host.log.size(), 3u);
  host.SetEnabled(false);
  runner.Step(2);
  EXPECT_EQ(host.log.size(), 3u);
  host.SetEnabled(true);
  RoutineHandle h = host.StartRoutine(host.Loop());
  EXPECT_TRUE(h.IsRunning());
  host.StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  host.StartRoutine(host.Loop());
  size_t ticks = host.log.size();
  runner.Step();  // the destroy sweep happens at the end of this frame
  // Exactly one more tick shows that neither the loop ended by the disable nor the one stopped by
  // handle came back.
  EXPECT_EQ(host.log.size(), ticks + 1);
  // Once the sweep has run, host refers to a freed object, so the last check goes through a Ref.
  eng::Ref<Host> ref(host);
  Destroy(host.gameObject());
  runner.Step(3);
  EXPECT_FALSE(ref);  // freed with its routine; nothing runs on
}

TEST_F(RoutineTest, StopAllFromInsideRunsToNextWaitThenEnds) {
  host.StartRoutine(host.StopsItself());
  runner.Step(2);
  EXPECT_EQ(host.log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(host.runningRoutines(), 0u);
}

TEST_F(RoutineTest, ConditionAndAwaitedRoutine) {
  bool flag = false;
  host.StartRoutine(host.Until(&flag));
  RoutineHandle slow = host.StartRoutine(host.Seconds(0.25f));
  host.StartRoutine(host.AwaitOther(slow));
  runner.Step(1);
  flag = true;
  runner.Step(2);
  // The flag is set after frame 1 and seen on frame 2; the routine awaiting slow resumes on the
  // very frame slow ends.
  EXPECT_EQ(host.log, (std::vector<std::string>{"start", "until@2", "after@3", "other.done@3"}));
}

TEST_F(RoutineTest, RefusedOnInactiveComponent) {
  host.gameObject().SetActive(false);
  RoutineHandle h = host.StartRoutine(host.Loop());
  EXPECT_FALSE(h.IsRunning());
  // A refused routine does not even take its first step, or "tick" would be here.
  EXPECT_TRUE(host.log.empty());
}
