// The miners' animation controller: its state table by priority, the strike event's timing and
// rate, and the rig turning limbs from its poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/character_animation.h"
#include "engine/headless/runner.h"
#include "mine/character_view.h"
#include "platform/animation.h"
#include "tests/support/message_log.h"

using namespace eng;
using gstest::MessageLog;

namespace {

class CharacterAnimationTest : public ::testing::Test {
 protected:
  // A character model: the Animator and the event receiver on one object, limbs below.
  Animator& MakeCharacter() {
    GameObject& model = CreateObject("Model");
    for (const char* limb : {"Body", "ArmR"}) CreateObject(limb, &model.transform());
    Animator& a = model.AddComponent<Animator>();
    a.SetController(content::CharacterController());
    log = &model.AddComponent<MessageLog>();
    return a;
  }
  std::string State(const Animator& a) { return std::string(a.GetCurrentAnimatorStateInfo().name); }
  HeadlessRunner runner{7, 1.0f / 60.0f};
  MessageLog* log = nullptr;
};

}  // namespace

TEST_F(CharacterAnimationTest, CharacterStateFollowsParametersByPriority) {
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

TEST_F(CharacterAnimationTest, StrikeEventFiresOncePerLoopAtItsTimeAndScalesWithMineSpeed) {
  Animator& a = MakeCharacter();
  a.SetBool("Mine", true);
  runner.Step();  // enters Dig and plays its first 1/60 s
  ASSERT_EQ(State(a), "Dig");
  const double entered = Time::time() - runner.frameSeconds();
  runner.Run(3.0);
  ASSERT_EQ(log->Count(AnimationEvents::kStrikeEvent), 3);
  for (int i = 0; i < 3; ++i) {
    // Delivered in the first frame at or after each strike moment.
    const double strike =
        entered + content::kDigStrikeTime * content::kDigClipLength + i * content::kDigClipLength;
    EXPECT_GE(log->got[i].second, strike - 1e-6);
    EXPECT_LT(log->got[i].second, strike + runner.frameSeconds() + 1e-6);
  }

  log->got.clear();
  a.SetFloat("MineSpeed", 2.0f);
  runner.Run(3.0);
  EXPECT_EQ(log->Count(AnimationEvents::kStrikeEvent), 6);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().speed, 2.0f);

  // Leaving Dig stops the strikes at once.
  log->got.clear();
  a.SetBool("Mine", false);
  runner.Run(2.0);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(log->Count(AnimationEvents::kStrikeEvent), 0);
}

TEST_F(CharacterAnimationTest, ALongFrameDeliversEveryStrikeItPassed) {
  Animator& a = MakeCharacter();
  a.SetBool("Mine", true);
  runner.Step();
  a.SetFloat("MineSpeed", 10.0f);
  runner.SetFrameSeconds(0.3f);  // 3 loops per frame at this speed
  runner.Step(2);
  EXPECT_EQ(log->Count(AnimationEvents::kStrikeEvent), 6);
}

TEST_F(CharacterAnimationTest, RigTurnsLimbsFromThePose) {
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
  runner.Run(content::kDigStrikeTime * content::kDigClipLength - 0.1);
  const Pose raised = a.pose();
  EXPECT_LT(raised[Limb::ArmR].x, -120.0f);
  const Quat expect = rest * Euler(raised[Limb::ArmR]);
  EXPECT_LT(Angle(arm->localRotation(), expect), 0.01f);
  EXPECT_NEAR(body->localPosition().y, 1.0f + raised.bodyOffset.y, 1e-5f);
}
