// Sequences: timeline layout (Append, Join, Insert, intervals, callbacks), chained start values,
// loops, kills from outside and of nested tweens, dead owners, and building rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/tween/tween_runner.h"
#include "platform/engine.h"
#include "platform/tween.h"

using namespace eng;

namespace {

// Builds sequences on a headless engine with 0.1 s frames, steps them and checks where the targets
// are and which callbacks ran. Mark supplies callbacks that append to the shared log with the
// frame number relative to SetUp, so one vector comparison proves both order and timing. The
// runner is declared before the TweenRunner because the latter is constructed from its engine. Log
// output to stderr is off during a test and on again afterwards.
class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogToStderr(false);
    startFrame = Time::frameCount();
  }
  void TearDown() override { SetLogToStderr(true); }

  // "name@frame", frames counted from the test's start; frames are 0.1 s.
  std::function<void()> Mark(const std::string& name) {
    // The name is captured by value because the callback runs long after the argument is gone.
    return [this, name] {
      log.push_back(name + "@" + std::to_string(Time::frameCount() - startFrame));
    };
  }

  HeadlessRunner runner{1, 0.1f};
  TweenRunner tweens{runner.engine()};
  std::vector<std::string> log;
  int64_t startFrame = 0;
};

float LocalX(GameObject& o) { return o.transform().localPosition().x; }

}  // namespace

TEST_F(SequenceTest, AppendedMovesChainFromWhereThePreviousEnded) {
  // The shop's "not enough coins" shake: -9, 9, 0 in 0.1 s each, default ease.
  GameObject& coin = CreateObject("coinRoot");
  Transform& t = coin.transform();
  // Half-length frames sample each 0.1 s move once in the middle and once at its end.
  runner.SetFrameSeconds(0.05f);
  int completes = 0;
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::MoveLocalX(t, -9.0f, 0.1f))
                   .Append(Tweens::MoveLocalX(t, 9.0f, 0.1f))
                   .Append(Tweens::MoveLocalX(t, 0.0f, 0.1f))
                   .OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(s.Duration(), 0.3f);
  // One, not four: nested tweens are not counted beside the sequence that holds them.
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the sequence plays its tweens
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    runner.Step(1);
    xs.push_back(LocalX(coin));
  }
  // The middle samples prove the chaining. The second move goes from -9 to 9, so at 0.75 it is at
  // -9 + 18 * 0.75 = 4.5; had it read its start as 0 when it was created, it would be at 6.75. The
  // third is at 9 - 9 * 0.75 = 2.25.
  const float expected[] = {-6.75f, -9.0f, 4.5f, 9.0f, 2.25f, 0.0f};  // OutQuad halves: 0.75
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;
  EXPECT_EQ(LocalX(coin), 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TimelineOrdersTweensIntervalsAndCallbacks) {
  GameObject& o = CreateObject("o");
  Transform& t = o.transform();
  Sequence s = Tweens::NewSequence(&o);
  // Join starts together with the tween appended before it, and the next append goes after the
  // later of the two ends, here 0.4 rather than 0.2.
  s.Append(Tweens::MoveLocalX(t, 1.0f, 0.2f).OnComplete(Mark("A")))     // [0, 0.2]
      .Join(Tweens::Scale(t, 2.0f, 0.4f).OnComplete(Mark("B")))         // [0, 0.4]
      .AppendInterval(0.3f)                                             // [0.4, 0.7]
      .AppendCallback(Mark("cb"))                                       // 0.7
      .Append(Tweens::MoveLocalY(t, 1.0f, 0.1f).OnComplete(Mark("C")))  // [0.7, 0.8]
      .InsertCallback(0.1f, Mark("ins"))
      .Insert(0.5f, Tweens::MoveLocalZ(t, 1.0f, 0.1f).OnComplete(Mark("E")))  // [0.5, 0.6]
      .OnComplete(Mark("seq"));
  // The inserted items lie within the timeline, so they do not lengthen it: 0.4 + 0.3 + 0.1.
  EXPECT_FLOAT_EQ(s.Duration(), 0.8f);
  runner.Step(12);
  // Entries follow timeline position, not the order they were added. On frame 8 the last nested
  // tween completes before the sequence does.
  EXPECT_EQ(log, (std::vector<std::string>{"ins@1", "A@2", "B@4", "E@6", "cb@7", "C@8", "seq@8"}));
  EXPECT_EQ(t.localPosition(), Vec3(1, 1, 1));
  EXPECT_EQ(t.localScale(), Vec3(2));
}

TEST_F(SequenceTest, NestedDelayShiftsTheTweenOnTheTimeline) {
  GameObject& o = CreateObject("o");
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::MoveLocalX(o.transform(), 1.0f, 0.2f).SetDelay(0.3f))
                   .AppendCallback(Mark("end"));
  // The delay counts as part of the tween's length: 0.3 + 0.2.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  // Three frames use up exactly the delay, so the move has not yet left its start.
  runner.Step(3);
  EXPECT_EQ(LocalX(o), 0.0f);
  runner.Step(2);
  EXPECT_EQ(LocalX(o), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"end@5"}));
}

TEST_F(SequenceTest, SpeedBasedTweenTakesItsLengthWhenAppended) {
  GameObject& o = CreateObject("o");
  o.transform().SetLocalPosition({1, 0, 0});
  // The 6 is a speed here, not seconds. The length has to be known at the append so that the
  // callback after it can be placed.
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::MoveLocalX(o.transform(), 4.0f, 6.0f).SetSpeedBased())
                   .AppendCallback(Mark("end"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);  // 3 units at 6 per second
  runner.Step(5);
  EXPECT_EQ(LocalX(o), 4.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"end@5"}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndRefireCallbacks) {
  GameObject& o = CreateObject("o");
  int completes = 0;
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalX(o.transform(), 5.0f, 0.2f).SetEase(Ease::Linear))
      .AppendCallback(Mark("cb"))
      .SetLoops(2)
      .OnComplete([&] { ++completes; });
  runner.Step(2);
  EXPECT_EQ(LocalX(o), 5.0f);
  // The third frame is 0.1 s into the second pass of 0.2 s.
  runner.Step(1);
  EXPECT_NEAR(LocalX(o), 2.5f, 1e-4f);  // back to the start, then halfway again
  runner.Step(1);
  EXPECT_EQ(LocalX(o), 5.0f);
  EXPECT_EQ(completes, 1);
  // The callback fires in both passes, while the sequence's own completion waits for the last one.
  EXPECT_EQ(log, (std::vector<std::string>{"cb@2", "cb@4"}));
}

TEST_F(SequenceTest, KillCompleteLandsEverythingAndFiresPendingCallbacks) {
  GameObject& o = CreateObject("o");
  Sequence s = Tweens::NewSequence()
                   .Append(Tweens::MoveLocalX(o.transform(), 2.0f, 1.0f).OnComplete(Mark("A")))
                   .AppendCallback(Mark("cb"))
                   .Append(Tweens::Scale(o.transform(), 3.0f, 1.0f).OnComplete(Mark("B")))
                   .OnComplete(Mark("seq"));
  runner.Step(3);
  // Only 0.3 s of the 2 s timeline has played. Completing runs through the rest at once and in
  // timeline order, including the scale that has not begun, so the entries share frame 3.
  s.Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A@3", "cb@3", "B@3", "seq@3"}));
  EXPECT_EQ(LocalX(o), 2.0f);
  EXPECT_EQ(o.transform().localScale(), Vec3(3));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillStopsNestedTweensWhereTheyAre) {
  GameObject& o = CreateObject("o");
  Tween inner = Tweens::MoveLocalX(o.transform(), 2.0f, 1.0f);
  Sequence s =
      Tweens::NewSequence().Append(inner).AppendCallback(Mark("cb")).OnComplete(Mark("seq"));
  runner.Step(3);
  const float x = LocalX(o);
  s.Kill();
  // The nested tween ends with its sequence, and its own handle reports that.
  EXPECT_FALSE(inner.IsActive());
  runner.Step(20);
  EXPECT_EQ(LocalX(o), x);
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillTargetStopsItsNestedTweenAndTheSequenceGoesOn) {
  GameObject& a = CreateObject("a");
  GameObject& b = CreateObject("b");
  int aDone = 0;
  Tweens::NewSequence()
      .Append(Tweens::MoveLocalX(a.transform(), 1.0f, 0.4f).OnComplete([&] { ++aDone; }))
      .Append(Tweens::MoveLocalX(b.transform(), 1.0f, 0.2f))
      .OnComplete(Mark("seq"));
  runner.Step(2);
  const float ax = LocalX(a);
  // The sequence has no owner, so killing by target finds just the nested move.
  EXPECT_EQ(Tweens::Kill(a), 1);
  runner.Step(4);
  EXPECT_EQ(LocalX(a), ax);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(LocalX(b), 1.0f);
  // The killed move keeps its 0.4 s on the timeline: b still starts at 0.4 and the sequence ends
  // at 0.6, not earlier.
  EXPECT_EQ(log, (std::vector<std::string>{"seq@6"}));
}

TEST_F(SequenceTest, OwnedSequenceDiesSilentlyWithItsOwner) {
  GameObject& owner = CreateObject("popup");
  GameObject& o = CreateObject("o");
  Tweens::NewSequence(&owner)
      .Append(Tweens::MoveLocalX(o.transform(), 1.0f, 0.5f))
      .AppendCallback(Mark("cb"))
      .OnComplete(Mark("seq"));
  // The owner counts as tweening although nothing in the sequence moves it.
  EXPECT_TRUE(Tweens::IsTweening(owner));
  runner.Step(2);
  Destroy(owner);
  runner.Step(10);
  EXPECT_TRUE(log.empty());
  // The moved object is still alive, but its move stopped along with the sequence when the owner
  // went.
  EXPECT_LT(LocalX(o), 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  GameObject& o = CreateObject("o");
  Sequence inner = Tweens::NewSequence()
                       .Append(Tweens::MoveLocalX(o.transform(), 1.0f, 0.2f))
                       .Append(Tweens::MoveLocalX(o.transform(), 2.0f, 0.2f))
                       .OnComplete(Mark("inner"));
  Tweens::NewSequence()
      .AppendCallback(Mark("start"))
      .Append(inner)
      .Append(Tweens::MoveLocalY(o.transform(), 1.0f, 0.1f))
      .OnComplete(Mark("outer"));
  runner.Step(2);
  EXPECT_EQ(LocalX(o), 1.0f);
  runner.Step(3);
  EXPECT_EQ(o.transform().localPosition(), Vec3(2, 1, 0));
  // A callback at time 0 fires on the first step, hence frame 1. The inner sequence takes 0.4 s of
  // the outer timeline and fires its own completion there, before the outer one goes on to its
  // last move.
  EXPECT_EQ(log, (std::vector<std::string>{"start@1", "inner@4", "outer@5"}));
}

TEST_F(SequenceTest, BuildingRulesRefuseLateOrRepeatedAdds) {
  GameObject& o = CreateObject("o");
  Tween loose = Tweens::MoveLocalX(o.transform(), 1.0f, 0.5f).SetEase(Ease::Linear);
  runner.Step(1);  // it has stepped: too late to nest
  Sequence s = Tweens::NewSequence().Append(loose);
  // The refused append leaves the sequence empty instead of reserving time for the tween.
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  Tween y = Tweens::MoveLocalY(o.transform(), 1.0f, 0.5f);
  Sequence other = Tweens::NewSequence().Append(y).AppendInterval(1.0f);
  // This tween has not stepped, so belonging to another sequence is the sole reason for the
  // refusal.
  s.Append(y);  // already nested elsewhere
  EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
  runner.Step(1);
  other.AppendCallback(Mark("late"));  // the sequence has started
  EXPECT_FLOAT_EQ(other.Duration(), 1.5f);
  // With the two steps before, this makes five frames, the loose tween's full 0.5 s.
  runner.Step(3);
  EXPECT_NEAR(LocalX(o), 1.0f, 1e-5f);  // the loose tween kept running on its own
  EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, NestedCompletionMayCompleteItsOwnSequence) {
  GameObject& o = CreateObject("o");
  Sequence s = Tweens::NewSequence(&o);
  s.Append(Tweens::MoveLocalX(o.transform(), 1.0f, 0.1f).OnComplete([&] {
     log.push_back("A");
     // The nested call finishes the remaining timeline before it returns, which is why cb, B and
     // seq are logged between the two A entries. The step that was in progress must then notice
     // that the sequence is over, or those callbacks would run a second time.
     s.Kill(true);  // while the sequence is stepping through its timeline
     log.push_back("A-after");
   }))
      .AppendCallback([&] { log.push_back("cb"); })
      .Append(Tweens::MoveLocalX(o.transform(), 5.0f, 1.0f).OnComplete([&] { log.push_back("B"); }))
      .OnComplete([&] { log.push_back("seq"); });
  runner.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "cb", "B", "seq", "A-after"}));
  EXPECT_EQ(LocalX(o), 5.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}
