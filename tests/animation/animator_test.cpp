// The Animator's triggers and the plain clip player used by the cart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/animation.h"
#include "tests/support/message_log.h"

using namespace eng;
using gstest::MessageLog;

namespace {

std::string State(const Animator& a) { return std::string(a.GetCurrentAnimatorStateInfo().name); }

}  // namespace

TEST(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  HeadlessRunner runner{7, 1.0f / 60.0f};
  auto shake = std::make_shared<AnimationClip>("Shake", 0.5f, false);
  shake->AddEvent(0.5f, "ShakeDone");
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("notEnoughCurrency");
  const int idle = c->AddState("Idle", nullptr);
  const int shaking = c->AddState("Shake", shake);
  c->AddAnyStateTransition(shaking, 0.0f).If("notEnoughCurrency");
  c->AddTransition(shaking, idle, 0.0f).ExitTime(1.0f);
  ASSERT_EQ(c->Validate(), "");

  GameObject& counter = CreateObject("Counter");
  Animator& a = counter.AddComponent<Animator>();
  a.SetController(c);
  MessageLog& msgs = counter.AddComponent<MessageLog>();

  a.SetTrigger("notEnoughCurrency");
  EXPECT_TRUE(a.GetBool("notEnoughCurrency"));
  runner.Step();
  EXPECT_EQ(State(a), "Shake");
  EXPECT_FALSE(a.GetBool("notEnoughCurrency"));
  runner.Run(1.0);
  EXPECT_EQ(State(a), "Idle");  // shaken once, not again
  EXPECT_EQ(msgs.Count("ShakeDone"), 1);

  // A trigger reset before the next frame fires nothing.
  a.SetTrigger("notEnoughCurrency");
  a.ResetTrigger("notEnoughCurrency");
  runner.Step();
  EXPECT_EQ(State(a), "Idle");
}

TEST(AnimationTest, CartClipPlaysOnceWritesKeysAndRestartsOnPlay) {
  HeadlessRunner runner(1, 0.05f);
  auto tip = std::make_shared<AnimationClip>("Tip", 1.0f, false);
  tip->AddCurve("", CurveProperty::LocalEulerAngles,
                {{0.0f, Vec3(0)}, {0.5f, Vec3(0, 0, 40)}, {1.0f, Vec3(0)}});
  tip->AddCurve("Wheel", CurveProperty::LocalEulerAngles,
                {{0.0f, Vec3(0)}, {1.0f, Vec3(360, 0, 0)}});
  tip->AddEvent(1.0f, "Tipped");

  GameObject& cart = CreateObject("Cart");
  GameObject& wheel = CreateObject("Wheel", &cart.transform());
  Animation& anim = cart.AddComponent<Animation>();
  anim.playAutomatically = false;
  anim.clip = tip;
  MessageLog& msgs = cart.AddComponent<MessageLog>();

  ASSERT_TRUE(anim.Play());
  runner.Step(10);  // 0.5 s
  EXPECT_TRUE(anim.isPlaying());
  EXPECT_NEAR(cart.transform().localEulerAngles().z, 40.0f, 1e-3f);
  EXPECT_NEAR(Angle(wheel.transform().localRotation(), Euler(180, 0, 0)), 0.0f, 0.05f);
  runner.Step(10);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_EQ(msgs.Count("Tipped"), 1);
  EXPECT_NEAR(Angle(cart.transform().localRotation(), IdentityQuat()), 0.0f, 0.05f);
  runner.Step(10);
  EXPECT_EQ(msgs.Count("Tipped"), 1);

  anim.Play();  // each sale plays it again from the start
  runner.Step(5);
  EXPECT_NEAR(cart.transform().localEulerAngles().z, 20.0f, 1e-3f);
  EXPECT_FALSE(anim.Play("NoSuchClip"));
}

TEST(AnimatorTest, SharedControllersAreBuiltOncePerEngine) {
  int builds = 0;
  auto build = [&] {
    ++builds;
    return std::make_shared<const AnimatorController>();
  };
  std::shared_ptr<const AnimatorController> first;
  {
    HeadlessRunner runner;
    first = AnimatorController::Shared("Walker", build);
    EXPECT_EQ(AnimatorController::Shared("Walker", build), first);
    EXPECT_NE(AnimatorController::Shared("Flyer", build), first);
    EXPECT_EQ(builds, 2);
  }
  HeadlessRunner next;  // a new engine starts without them
  EXPECT_NE(AnimatorController::Shared("Walker", build), first);
  EXPECT_EQ(builds, 3);
}

// Parameters are found by name hash in a table: many names, each reads back its own value, and
// an unknown one reads as nothing. A few are kept inside the animator and more on the heap: one
// animator goes from controller to controller across that line, both ways.
TEST(AnimatorTest, EveryParameterOfALargeControllerKeepsItsOwnValue) {
  HeadlessRunner runner{7, 1.0f / 60.0f};
  Animator& a = CreateObject("A").AddComponent<Animator>();
  for (int count : {40, 6, 7, 1, 40}) {
    auto c = std::make_shared<AnimatorController>();
    for (int i = 0; i < count; ++i) c->AddFloat("p" + std::to_string(i), static_cast<float>(i));
    c->AddState("Idle", nullptr);
    a.SetController(c);
    for (int i = 0; i < count; i += 3) a.SetFloat("p" + std::to_string(i), 100.0f + i);
    runner.Step();
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(a.GetFloat("p" + std::to_string(i)), i % 3 == 0 ? 100.0f + i : i)
          << i << " of " << count;
    const std::string past = "p" + std::to_string(count);
    EXPECT_FALSE(a.HasParameter(Animator::StringToHash(past)));
    EXPECT_EQ(a.GetFloat(past), 0.0f);
  }
}

// A settled animator skips its checks only while nothing they read changes: a parameter changed
// after many quiet frames, back and forth within one frame, or a state's exit time still count.
TEST(AnimatorTest, TransitionsFollowChangesAfterQuietFrames) {
  HeadlessRunner runner{7, 1.0f / 60.0f};
  auto loop = std::make_shared<AnimationClip>("Loop", 0.5f, true);
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("speed");
  c->AddBool("go");
  const int idle = c->AddState("Idle", loop);
  const int run = c->AddState("Run", loop);
  const int rest = c->AddState("Rest", loop);
  c->AddTransition(idle, run, 0.0f).Greater("speed", 0.5f);
  c->AddTransition(run, rest, 0.0f).ExitTime(2.0f);  // after four loops
  c->AddTransition(rest, idle, 0.0f).If("go");
  Animator& a = CreateObject("A").AddComponent<Animator>();
  a.SetController(c);

  runner.Run(1.0);
  EXPECT_EQ(State(a), "Idle");
  a.SetFloat("speed", 0.5f);  // not above: still idle
  runner.Run(0.5);
  EXPECT_EQ(State(a), "Idle");
  a.SetFloat("speed", 0.9f);
  runner.Step();
  EXPECT_EQ(State(a), "Run");
  runner.Run(0.9);
  EXPECT_EQ(State(a), "Run");
  runner.Run(1.2);  // the exit time passes with no parameter touched
  EXPECT_EQ(State(a), "Rest");
  a.SetBool("go", true);
  a.SetBool("go", false);  // back before any frame saw it
  runner.Run(0.5);
  EXPECT_EQ(State(a), "Rest");
  a.SetBool("go", true);
  runner.Step();
  EXPECT_EQ(State(a), "Idle");
  runner.Step();
  EXPECT_EQ(State(a), "Run");  // speed still holds: one transition a frame
}

// The pose is sampled when asked for: asked every frame or only at the end, through cross-fades
// and a CrossFade call between frames, it is the same pose bit for bit.
TEST(AnimatorTest, APoseAskedForLateIsThePoseOfItsFrame) {
  HeadlessRunner runner{7, 1.0f / 60.0f};
  auto swing = std::make_shared<AnimationClip>("Swing", 0.7f, true);
  swing->SetPose([](float p) {
    Pose pose;
    pose[Limb::ArmR].x = 90.0f * std::sin(6.2831853f * p);
    pose.bodyOffset.y = 0.1f * p;
    return pose;
  });
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("swing");
  const int idle = c->AddState("Idle", nullptr);
  const int swinging = c->AddState("Swing", swing);
  c->AddTransition(idle, swinging, 0.25f).If("swing");
  c->AddTransition(swinging, idle, 0.25f).IfNot("swing");
  Animator& watched = CreateObject("Watched").AddComponent<Animator>();
  Animator& unwatched = CreateObject("Unwatched").AddComponent<Animator>();
  watched.SetController(c);
  unwatched.SetController(c);
  auto same = [](const Pose& x, const Pose& y) { return std::memcmp(&x, &y, sizeof(Pose)) == 0; };
  for (int frame = 0; frame < 100; ++frame) {
    const bool on = (frame / 20) % 2 == 0;
    watched.SetBool("swing", on);
    unwatched.SetBool("swing", on);
    if (frame == 50) {  // a cross-fade asked between frames keeps the pose until the next one
      const Pose before = watched.pose();
      watched.CrossFade("Idle", 0.3f);
      unwatched.CrossFade("Idle", 0.0f);
      EXPECT_TRUE(same(unwatched.pose(), before));
      unwatched.CrossFade("Idle", 0.3f);
    }
    runner.Step();
    (void)watched.pose();
    if (frame % 37 == 0) {
      EXPECT_TRUE(same(watched.pose(), unwatched.pose())) << frame;
    }
  }
  EXPECT_TRUE(same(watched.pose(), unwatched.pose()));
  EXPECT_NE(watched.pose()[Limb::ArmR].x, 0.0f);
}
