// The Animator's triggers and the plain clip player used by the cart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/animation.h"

using namespace eng;

namespace {

// Records named messages with the game time they arrived at.
struct MessageLog : Component {
  std::vector<std::pair<std::string, double>> got;
  void OnMessage(std::string_view name, const MessageArg&) override {
    got.emplace_back(std::string(name), Time::time());
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (auto& g : got) n += g.first == name;
    return n;
  }
};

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
