// Tweens on the headless engine: timing, landing, speed, kills, dead targets, jumps, time scale,
// handles and callbacks that kill or create tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/tween/tween_runner.h"
#include "platform/engine.h"
#include "platform/tween.h"

using namespace eng;

namespace {

// Starts single tweens through the Tweens functions, steps a headless engine and checks what was
// written to transforms, colours and plain floats. Creating a tween moves nothing; values change
// when the runner steps, and the returned handle is used to query, pause or end the tween. Tint is
// a minimal colour target that stores what a fade writes, so tests can read it back or change it
// mid-tween. Log output and the time scale are global, so tests that change them set them back.
// The last test skips the fixture to run without a TweenRunner.
struct Tint : Component, ColorTarget {
  Color color{0.2f, 0.4f, 0.6f, 1.0f};
  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
  GameObject& colorOwner() override { return gameObject(); }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { SetLogToStderr(false); }
  void TearDown() override { SetLogToStderr(true); }

  // Frames of 0.1 s, so ten frames make a second.
  HeadlessRunner runner{1, 0.1f};
  // Built from the runner's engine, so it must stay declared after it; it is also destroyed first.
  TweenRunner tweens{runner.engine()};
};

Vec3 Pos(GameObject& o) { return o.transform().position(); }

}  // namespace

TEST_F(TweenTest, MoveStartsNextFrameLandsExactlyAndCompletesOnce) {
  GameObject& o = CreateObject("mover");
  o.transform().SetPosition({1, 2, 3});
  int completes = 0;
  Tween t = Tweens::Move(o.transform(), {11, 2, -7}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    ++completes;
  });
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  // Half of the second, linear: x = 1 + 10 * 0.5 = 6 and z = 3 - 10 * 0.5 = -2.
  runner.Step(5);
  EXPECT_NEAR(Pos(o).x, 6.0f, 1e-4f);
  EXPECT_NEAR(Pos(o).z, -2.0f, 1e-4f);
  // Nine frames in: the tween must still be active, since its last step is the tenth.
  runner.Step(4);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  runner.Step(1);
  EXPECT_EQ(Pos(o), Vec3(11, 2, -7));  // exactly
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Extra frames would expose a completion that fires again.
  runner.Step(5);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  GameObject& o = CreateObject("mover");
  Tweens::MoveLocal(o.transform(), {8, 0, 0}, 1.0f);
  runner.Step(5);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(o.transform().localPosition().x, 8.0f * 0.75f, 1e-4f);
}

// Every kind of tween lands exactly on its end value; `check` reads it back.
TEST_F(TweenTest, EveryKindLandsOnItsEndValue) {
  // The parent is both moved and turned, so world and local values differ and a tween that wrote
  // in the wrong space would fail its check.
  GameObject& parent = CreateObject("parent");
  parent.transform().SetPosition({0, 5, 0});
  parent.transform().SetRotation(Euler(0, 90, 0));
  GameObject& o = CreateObject("target", &parent.transform());
  Tint& tint = o.AddComponent<Tint>();
  float pitch = 1.0f;
  Transform& tr = o.transform();
  // The cases run in order on the same object, and each starts from what the one before left.
  // Those that check untouched axes set them first.
  struct Case {
    const char* name;
    std::function<void()> start;
    std::function<void()> check;
  } cases[] = {
      {"Move",
       [&] {
         // A world target is converted through the turned parent, which costs some rounding, so it
         // is checked with a tolerance; the local moves are compared exactly.
         Tweens::Move(tr, {1, 2, 3}, 0.5f);
       },
       [&] { EXPECT_LT(glm::length(tr.position() - Vec3(1, 2, 3)), 1e-4f); }},
      {"MoveLocal",
       [&] {
         Tweens::MoveLocal(tr, {4, 5, 6}, 0.5f);
       },
       [&] { EXPECT_EQ(tr.localPosition(), Vec3(4, 5, 6)); }},
      {"MoveY keeps x and z",
       [&] {
         tr.SetPosition({7, 0, 8});
         Tweens::MoveY(tr, -3, 0.5f);
       },
       [&] { EXPECT_LT(glm::length(tr.position() - Vec3(7, -3, 8)), 1e-4f); }},
      {"MoveLocalX keeps y and z",
       [&] {
         tr.SetLocalPosition({1, 2, 3});
         Tweens::MoveLocalX(tr, -9, 0.5f);
       },
       [&] { EXPECT_EQ(tr.localPosition(), Vec3(-9, 2, 3)); }},
      {"Rotate to quaternion (world, under a turned parent)",
       [&] { Tweens::Rotate(tr, Euler(30, 0, 0), 0.5f); },
       [&] { EXPECT_LT(Angle(tr.rotation(), Euler(30, 0, 0)), 0.1f); }},
      {"RotateLocal to Euler", [&] { Tweens::RotateLocal(tr, Vec3(0, 0, 45), 0.5f); },
       [&] { EXPECT_EQ(tr.localRotation(), Euler(0, 0, 45)); }},
      {"Rotate beyond 360",
       [&] { Tweens::RotateLocal(tr, Vec3(0, 0, 720), 0.5f, RotateMode::FastBeyond360); },
       [&] { EXPECT_LT(Angle(tr.localRotation(), IdentityQuat()), 0.1f); }},
      {"Scale", [&] { Tweens::Scale(tr, 2.5f, 0.5f); },
       [&] { EXPECT_EQ(tr.localScale(), Vec3(2.5f)); }},
      {"Fade changes alpha only, keeps rgb set meanwhile",
       [&] {
         Tweens::Fade(tint, 0.0f, 0.5f);
         // Set after the fade was created: a fade that stored the whole colour and wrote it back
         // would undo this red.
         tint.color.x = 0.9f;
       },
       [&] { EXPECT_EQ(tint.color, Color(0.9f, 0.4f, 0.6f, 0.0f)); }},
      {"ColorTo",
       [&] {
         Tweens::ColorTo(tint, {1, 0, 0, 0.5f}, 0.5f);
       },
       [&] { EXPECT_EQ(tint.color, Color(1, 0, 0, 0.5f)); }},
      {"Float",
       [&] { Tweens::Float([&] { return pitch; }, [&](float v) { pitch = v; }, 0.25f, 0.5f, &o); },
       [&] { EXPECT_EQ(pitch, 0.25f); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    // Five frames of 0.1 s are exactly the 0.5 s that the cases use.
    runner.Step(5);
    c.check();
    // A leftover tween would go on writing to the shared object during the next case.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

TEST_F(TweenTest, RotationTurnsTheShortWayThroughTheMiddle) {
  GameObject& o = CreateObject("turner");
  Tweens::Rotate(o.transform(), Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
  runner.Step(5);
  EXPECT_LT(Angle(o.transform().rotation(), Euler(0, 45, 0)), 0.01f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedAtTheFirstStep) {
  GameObject& o = CreateObject("walker");
  int completes = 0;
  // With SetSpeedBased the 2 means units per second, not seconds.
  Tween t = Tweens::MoveX(o.transform(), 3.0f, 2.0f)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .OnComplete([&] { ++completes; });
  // Moved after creation but before the first step: the start (and the distance) is read then.
  o.transform().SetPosition({0, 1, 0});
  // The length is unknown until the first step reads the start value.
  EXPECT_EQ(t.Duration(), 0.0f);
  runner.Step(1);
  // 3 units at 2 per second.
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_NEAR(Pos(o).x, 0.2f, 1e-5f);  // 2 units per second
  // Fourteen frames in total, 1.4 s of 1.5 s.
  runner.Step(13);
  EXPECT_EQ(completes, 0);
  runner.Step(1);
  EXPECT_EQ(completes, 1);
  // MoveX leaves y at the 1 it was given after the tween was created.
  EXPECT_EQ(Pos(o), Vec3(3, 1, 0));
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  GameObject& o = CreateObject("late");
  Tween t = Tweens::MoveLocalX(o.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
  runner.Step(2);
  o.transform().SetLocalPosition({5, 0, 0});  // during the delay
  runner.Step(1);                             // the delay runs out exactly here
  // No time is left over from the delay in this frame, so the move is still at its start.
  EXPECT_EQ(o.transform().localPosition().x, 5.0f);
  EXPECT_TRUE(t.IsPlaying());
  runner.Step(5);
  // Halfway from 5 to 10. A start read at creation would have been 0 and would give 5 here.
  EXPECT_NEAR(o.transform().localPosition().x, 7.5f, 1e-4f);
  runner.Step(5);
  EXPECT_EQ(o.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, KillTargetStopsWhereItIsWithoutCompleting) {
  GameObject& o = CreateObject("shaker");
  GameObject& other = CreateObject("bystander");
  int completes = 0;
  Tweens::Move(o.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  Tweens::Scale(o.transform(), 3.0f, 1.0f).OnComplete([&] { ++completes; });
  Tween keeps = Tweens::Move(other.transform(), {5, 0, 0}, 1.0f);
  runner.Step(4);
  const Vec3 pos = Pos(o);
  const Vec3 scale = o.transform().localScale();

  // Killing by object covers both its move and its scale, and returns how many were stopped.
  EXPECT_EQ(Tweens::Kill(o), 2);
  EXPECT_FALSE(Tweens::IsTweening(o));
  // Fourteen frames in all, well past the 1 s length, so a tween that was still alive would have
  // finished and fired.
  runner.Step(10);
  EXPECT_EQ(Pos(o), pos);
  EXPECT_EQ(o.transform().localScale(), scale);
  EXPECT_EQ(completes, 0);
  // Inactive because it ran to its end, which the position below confirms; the kill did not touch
  // it.
  EXPECT_FALSE(keeps.IsActive());  // it finished on its own
  EXPECT_EQ(Pos(other), Vec3(5, 0, 0));
  EXPECT_EQ(Tweens::Kill(o), 0);
}

TEST_F(TweenTest, KillTargetWithCompleteLandsAndFires) {
  GameObject& o = CreateObject("o");
  int completes = 0;
  Tweens::MoveLocal(o.transform(), {0, 4, 0}, 2.0f).OnComplete([&] { ++completes; });
  // Not stepped yet, and still in its delay: both are skipped.
  Tweens::Scale(o.transform(), 0.5f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completes; });
  runner.Step(3);
  // Both land on their end values at once, although the move has played 0.3 s of 2 s and the scale
  // has not begun.
  EXPECT_EQ(Tweens::Kill(o, true), 2);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0, 4, 0));
  EXPECT_EQ(o.transform().localScale(), Vec3(0.5f));
  EXPECT_EQ(completes, 2);
  // Ending early must not leave a second completion to fire later.
  runner.Step(30);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, KillColorTargetStopsOnlyItsFades) {
  GameObject& o = CreateObject("crosshair");
  Tint& tint = o.AddComponent<Tint>();
  Tweens::Fade(tint, 0.0f, 1.0f);
  Tween move = Tweens::Move(o.transform(), {1, 0, 0}, 1.0f);
  runner.Step(5);
  const float alpha = tint.color.w;
  // Killing by colour target matches the fade alone, although the move belongs to the same object.
  EXPECT_EQ(Tweens::Kill(tint), 1);
  runner.Step(2);
  EXPECT_EQ(tint.color.w, alpha);
  EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, HandleKillAndCompleteAffectOnlyThatTween) {
  GameObject& o = CreateObject("o");
  int completes = 0;
  Tween a = Tweens::MoveX(o.transform(), 10.0f, 1.0f).OnComplete([&] { ++completes; });
  Tween b = Tweens::MoveY(o.transform(), 10.0f, 1.0f).OnComplete([&] { ++completes; });
  runner.Step(2);
  // Kill leaves x where it is and stays silent, while Complete puts y on its end value and fires.
  // That accounts for the single completion.
  a.Kill();
  b.Complete();
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Pos(o).y, 10.0f);
  const float x = Pos(o).x;
  runner.Step(10);
  EXPECT_EQ(Pos(o).x, x);
  // A stale handle never reaches the tween that reuses its slot.
  Tween c = Tweens::MoveZ(o.transform(), 1.0f, 1.0f);
  a.Kill();
  // Asking for completion is the harsher check: if the stale handle matched, it would land and end
  // the new tween.
  b.Kill(true);
  EXPECT_TRUE(c.IsActive());
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  GameObject& o = CreateObject("doomed");
  Tint& tint = o.AddComponent<Tint>();
  GameObject& p = CreateObject("kept");
  Tint& kept = p.AddComponent<Tint>();
  int completes = 0;
  Tweens::Move(o.transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  Tweens::Fade(tint, 0.0f, 1.0f).OnComplete([&] { ++completes; });
  // Only the colour component goes; its object and the move on it stay.
  Tween fade = Tweens::Fade(kept, 0.0f, 1.0f).OnComplete([&] { ++completes; });
  Tween move = Tweens::Move(p.transform(), {1, 0, 0}, 1.0f);
  runner.Step(3);
  // One target loses its whole object, the other just its colour component, so the move on the
  // second object has to go on.
  Destroy(o);
  Destroy(kept);
  runner.Step(10);  // ASan would catch any write through a freed transform or colour
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(fade.IsActive());
  // Over because it finished, as its final position shows, not because the component was
  // destroyed.
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(Pos(p), Vec3(1, 0, 0));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, JumpWithTwoHopsTouchesDownMidwayAndLandsExactly) {
  GameObject& o = CreateObject("gold");
  o.transform().SetPosition({0, 1, 0});
  // Height 2, two hops, 1 s: each hop takes half of the time and covers half of the way.
  Tween j = Tweens::Jump(o.transform(), {4, 1, 2}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
  std::vector<float> heights;
  // The update callback runs after the frame's value is written, so entry i holds the height at (i
  // + 1) * 0.1 s.
  j.OnUpdate([&] { heights.push_back(Pos(o).y); });
  runner.Step(10);
  // The landing frame also reports an update, which makes ten.
  ASSERT_EQ(heights.size(), 10u);
  // 4u(1-u) of the hop's own fraction u.
  EXPECT_NEAR(heights[1], 1.0f + 2.0f * 0.96f, 1e-4f);  // t=0.2: u=0.4 of the first hop
  // The base line is y = 1 at both ends, so touching down between hops means 1, not 0.
  EXPECT_NEAR(heights[4], 1.0f, 1e-4f);                 // t=0.5: between the hops
  EXPECT_NEAR(heights[6], 1.0f + 2.0f * 0.96f, 1e-4f);  // t=0.7: u=0.4 of the second hop
  EXPECT_NEAR(heights[2], heights[7], 1e-4f);           // both hops alike
  EXPECT_EQ(Pos(o), Vec3(4, 1, 2));
}

TEST_F(TweenTest, LocalJumpArcsInTheParentSpace) {
  GameObject& parent = CreateObject("step");
  parent.transform().SetPosition({0, 10, 0});
  parent.transform().SetRotation(Euler(0, 0, 90));  // local up is world -x
  GameObject& o = CreateObject("demo", &parent.transform());
  o.transform().SetLocalPosition({2, 0, 0});
  // The final true makes the target and the arc local to the parent.
  Tweens::Jump(o.transform(), {0, 0, 0}, 1.2f, 1, 0.8f, true).SetEase(Ease::Linear);
  // Half of 0.8 s is the top of the single hop: full height on local y, and halfway from 2 to 0 on
  // local x.
  runner.Step(4);
  EXPECT_NEAR(o.transform().localPosition().y, 1.2f, 1e-4f);
  EXPECT_NEAR(o.transform().localPosition().x, 1.0f, 1e-4f);
  runner.Step(4);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0));
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
  GameObject& a = CreateObject("scaled");
  GameObject& b = CreateObject("unscaled");
  Tweens::MoveX(a.transform(), 1.0f, 1.0f);
  Tweens::MoveX(b.transform(), 1.0f, 1.0f).SetUnscaled();
  Time::SetTimeScale(0.0f);
  // Ten frames still pass 1 s of unscaled time, enough to finish the second tween while the first
  // has not moved.
  runner.Step(10);
  EXPECT_EQ(Pos(a).x, 0.0f);
  EXPECT_EQ(Pos(b).x, 1.0f);
  Time::SetTimeScale(2.0f);
  // At double speed five frames give 5 * 0.1 * 2 = 1 s, the scaled tween's full length.
  runner.Step(5);
  EXPECT_EQ(Pos(a).x, 1.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, YoyoLoopsComeBackAndEndlessLoopsNeverComplete) {
  GameObject& o = CreateObject("o");
  int completes = 0;
  Tweens::MoveLocalX(o.transform(), 4.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completes; });
  runner.Step(5);
  EXPECT_NEAR(o.transform().localPosition().x, 4.0f, 1e-5f);
  // 0.2 s into the way back of 0.5 s: 4 * (1 - 0.4) = 2.4.
  runner.Step(2);
  EXPECT_NEAR(o.transform().localPosition().x, 2.4f, 1e-4f);
  runner.Step(3);
  // Two yoyo passes end at the start value, not at the target, and count as one completion.
  EXPECT_EQ(o.transform().localPosition().x, 0.0f);
  EXPECT_EQ(completes, 1);

  GameObject& p = CreateObject("p");
  Tween endless =
      Tweens::Scale(p.transform(), 2.0f, 0.3f).SetLoops(-1).OnComplete([&] { ++completes; });
  // 10 s is over thirty loops of 0.3 s, none of which may count as a completion.
  runner.Step(100);
  EXPECT_TRUE(endless.IsActive());
  endless.Complete();  // lands at the end of the loop it is in
  EXPECT_EQ(p.transform().localScale(), Vec3(2.0f));
  // One from the yoyo tween and one from the explicit Complete.
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  GameObject& o = CreateObject("o");
  Tween t = Tweens::MoveX(o.transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  runner.Step(2);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  runner.Step(5);
  EXPECT_NEAR(Pos(o).x, 0.2f, 1e-5f);
  t.Play();
  // The two frames before the pause and these eight make up the full second; the five paused
  // frames do not count.
  runner.Step(8);
  EXPECT_EQ(Pos(o).x, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  GameObject& o = CreateObject("o");
  GameObject& p = CreateObject("p");
  std::vector<std::string> log;
  // Would take 5 s to finish, so "x" can appear in the log only if something completed it early.
  Tween victim = Tweens::MoveX(p.transform(), 9.0f, 5.0f).OnComplete([&] { log.push_back("x"); });
  // Declared before the assignment because the callback captures the variable by reference and
  // needs the finished handle when it runs.
  Tween self;
  self = Tweens::MoveY(p.transform(), 9.0f, 5.0f).OnUpdate([&] {
    self.Kill();  // from its own update
    log.push_back("self");
  });
  Tween chained;
  Tweens::MoveX(o.transform(), 1.0f, 0.2f).OnComplete([&] {
    victim.Kill();
    // This has to come before the chained tween is created, since completing the object's tweens
    // would land the new one as well.
    Tweens::Kill(o, true);  // from its own completion: nothing left to kill twice
    chained = Tweens::MoveX(o.transform(), 3.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
      log.push_back("chained");
    });
    log.push_back("first");
  });
  runner.Step(2);
  // The self-killing tween logs once, on the first frame; the second frame finishes the 0.2 s
  // move.
  EXPECT_EQ(log, (std::vector<std::string>{"self", "first"}));
  EXPECT_EQ(Pos(o).x, 1.0f);  // the new tween waits for the next frame
  runner.Step(1);
  // The chained move read its start as 1, so its halfway point is 2.
  EXPECT_NEAR(Pos(o).x, 2.0f, 1e-5f);
  runner.Step(1);
  EXPECT_EQ(Pos(o).x, 3.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "first", "chained"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SceneLoadKillsOwnerlessTweensAndThoseOfUnloadedObjects) {
  SceneManager::Register(901, [] { CreateObject("fresh"); });
  GameObject& kept = CreateObject("kept");
  DontDestroyOnLoad(kept);
  GameObject& gone = CreateObject("gone");
  float value = 0.0f;
  int completes = 0;
  // No owner object is passed, so nothing ties this tween to something that outlives the scene.
  Tween floating =
      Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).OnComplete([&] {
        ++completes;
      });
  Tween persistent = Tweens::Move(kept.transform(), {1, 0, 0}, 1.0f);
  Tweens::Move(gone.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  runner.Step(2);
  // The load ends the ownerless tween straight away, without a step in between.
  runner.engine().LoadSceneNow(901);
  EXPECT_FALSE(floating.IsActive());
  // With the two frames before the load this is past 1 s, so the tween on the kept object has time
  // to finish.
  runner.Step(10);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(persistent.IsActive());
  // Reaching the target shows that the tween ran on through the load and was not killed by it.
  EXPECT_EQ(Pos(kept), Vec3(1, 0, 0));
}

TEST(TweenWithoutRunner, CallsDoNothingAndSayItOnce) {
  SetLogToStderr(false);
  // No TweenRunner is created here, unlike in the fixture.
  HeadlessRunner runner{1, 0.1f};
  GameObject& o = CreateObject("o");
  // The returned handle is inactive, yet chained calls on it must still work. The callback fails
  // the test if it is ever run.
  Tween t = Tweens::Move(o.transform(), {1, 0, 0}, 0.1f).OnComplete([] { FAIL(); });
  Tweens::Scale(o.transform(), 2.0f, 0.1f);
  // The same holds for a sequence, which also has to accept an inactive tween.
  Sequence s = Tweens::NewSequence().Append(t).AppendCallback([] { FAIL(); });
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::Kill(o), 0);
  EXPECT_FALSE(Tweens::Available());
  // Three frames outlast the 0.1 s durations, so a tween that had started after all would have
  // moved the object.
  runner.Step(3);
  EXPECT_EQ(Pos(o), Vec3(0));
  const std::string log = RecentLog(50);
  const std::string line = "no TweenRunner installed";
  const size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos);
  // Searching on from just after the first match finds nothing, so the several calls above logged
  // the message once between them.
  EXPECT_EQ(log.find(line, first + 1), std::string::npos);
  SetLogToStderr(true);
}
