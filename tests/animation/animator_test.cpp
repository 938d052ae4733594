// The Animator: the miners' state table, triggers, the strike event's timing and rate, the rig,
// and the plain clip player used by the cart.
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

class AnimatorTest : public ::testing::Test {
 protected:
  // A character model: the Animator and the event receiver on one object, limbs below.
  Animator& MakeCharacter() {
    GameObject& model = CreateObject("Model");
    for (const char* limb : {"Body", "ArmR"}) CreateObject(limb, &model.transform());
    Animator& a = model.AddComponent<Animator>();
    a.SetController(MakeCharacterController());
    log = &model.AddComponent<MessageLog>();
    return a;
  }
  std::string State(const Animator& a) { return std::string(a.GetCurrentAnimatorStateInfo().name); }
  HeadlessRunner runner{7, 1.0f / 60.0f};
  MessageLog* log = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, CharacterStateFollowsParametersByPriority) {
  Animator& a = MakeCharacter();
  EXPECT_EQ(State(a), "Idle");
  struct Row {
    bool run;
    float runSpeed;
    bool climbing;
    bool mine;
    const char* state;
  };
  const Row rows[] = {
      {true, 1.0f, false, false, "Run"},
      {true, 0.0f, false, false, "Idle"},  // a tap without a drag stands still
      {true, 0.4f, false, false, "Run"},
      {true, 0.4f, false, true, "Dig"},   // digging shows although Run stays set (workers)
      {true, 0.4f, true, true, "Climb"},  // climbing above everything
      {false, 0.0f, true, false, "Climb"},
      {false, 0.0f, false, true, "Dig"},
      {false, 0.0f, false, false, "Idle"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    a.SetBool(Animator::StringToHash("Run"), r.run);
    a.SetFloat("RunSpeed", r.runSpeed);
    a.SetBool("Climbing", r.climbing);
    a.SetBool(NameHash("Mine"), r.mine);  // the game's precomputed hashes
    runner.Step();
    EXPECT_EQ(State(a), r.state);
  }
  EXPECT_EQ(Animator::StringToHash("Mine"), NameHash("Mine"));
  // Unknown names and wrong types are ignored, not fatal.
  a.SetFloat("NoSuchParameter", 1.0f);
  a.SetTrigger("Run");
  EXPECT_FALSE(a.GetBool("Run"));
}

TEST_F(AnimatorTest, StrikeEventFiresOncePerLoopAtItsTimeAndScalesWithMineSpeed) {
  Animator& a = MakeCharacter();
  a.SetBool("Mine", true);
  runner.Step();  // enters Dig and plays its first 1/60 s
  ASSERT_EQ(State(a), "Dig");
  const double entered = Time::time() - runner.frameSeconds();
  runner.Run(3.0);
  ASSERT_EQ(log->Count("FillBagWithGold"), 3);
  for (int i = 0; i < 3; ++i) {
    // Delivered in the first frame at or after each strike moment.
    const double strike = entered + kDigStrikeTime * kDigClipLength + i * kDigClipLength;
    EXPECT_GE(log->got[i].second, strike - 1e-6);
    EXPECT_LT(log->got[i].second, strike + runner.frameSeconds() + 1e-6);
  }

  log->got.clear();
  a.SetFloat("MineSpeed", 2.0f);
  runner.Run(3.0);
  EXPECT_EQ(log->Count("FillBagWithGold"), 6);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().speed, 2.0f);

  // Leaving Dig stops the strikes at once.
  log->got.clear();
  a.SetBool("Mine", false);
  runner.Run(2.0);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(log->Count("FillBagWithGold"), 0);
}

TEST_F(AnimatorTest, ALongFrameDeliversEveryStrikeItPassed) {
  Animator& a = MakeCharacter();
  a.SetBool("Mine", true);
  runner.Step();
  a.SetFloat("MineSpeed", 10.0f);
  runner.SetFrameSeconds(0.3f);  // 3 loops per frame at this speed
  runner.Step(2);
  EXPECT_EQ(log->Count("FillBagWithGold"), 6);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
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

TEST_F(AnimatorTest, RigTurnsLimbsFromThePose) {
  Animator& a = MakeCharacter();
  GameObject& model = a.gameObject();
  Transform* arm = model.transform().Find("ArmR");
  Transform* body = model.transform().Find("Body");
  const Quat rest = Euler(0, 90, 0);
  arm->SetLocalRotation(rest);
  body->SetLocalPosition(Vec3(0, 1, 0));
  AnimatorRig& rig = model.AddComponent<AnimatorRig>();
  runner.Step();
  EXPECT_TRUE(rig.bound(Limb::ArmR));
  EXPECT_FALSE(rig.bound(Limb::LegL));  // absent limbs are skipped

  a.SetBool("Mine", true);
  // Just before the strike the axe arm is raised high over the shoulder.
  runner.Run(kDigStrikeTime * kDigClipLength - 0.1);
  const Pose raised = a.pose();
  EXPECT_LT(raised[Limb::ArmR].x, -120.0f);
  const Quat expect = rest * Euler(raised[Limb::ArmR]);
  EXPECT_LT(Angle(arm->localRotation(), expect), 0.01f);
  EXPECT_NEAR(body->localPosition().y, 1.0f + raised.bodyOffset.y, 1e-5f);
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
