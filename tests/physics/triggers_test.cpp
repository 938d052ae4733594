// Trigger entries: once per entry to both sides, again after leaving, none while switched off or
// on ignored layers, and handlers that switch the trigger off mid-report.
#include "tests/physics/physics_fixture.h"

namespace eng::test {
namespace {

enum class Mover { KinematicByTransform, DynamicByMovePosition };

class TriggerTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {
 protected:
  void SetUp() override {
    trigger = &Box("trigger", Vec3(0, 0, 0), Vec3(2), 12, true);
    triggerLog = &trigger->AddComponent<TriggerLog>();
    body = &Character("body", Vec3(-5, 0, 0), 6, GetParam() == Mover::KinematicByTransform);
    body->useGravity = false;
    bodyLog = &body->gameObject().AddComponent<TriggerLog>();
  }
  void MoveTo(float x) {
    if (GetParam() == Mover::KinematicByTransform)
      body->transform().SetPosition(Vec3(x, 0, 0));
    else
      body->MovePosition(Vec3(x, 0, 0));
    runner.Step();
  }
  using Names = std::vector<std::string>;

  GameObject* trigger = nullptr;
  Rigidbody* body = nullptr;
  TriggerLog* triggerLog = nullptr;
  TriggerLog* bodyLog = nullptr;
};

TEST_P(TriggerTest, ReportsOncePerEntryToBothSides) {
  runner.Step(2);
  MoveTo(0);  // reported in the step that brings the body in
  EXPECT_EQ(bodyLog->entered, Names{"trigger"});
  EXPECT_EQ(triggerLog->entered, Names{"body"});
  runner.Step(10);  // staying inside, or moving about inside, reports nothing more
  MoveTo(0.3f);
  EXPECT_EQ(bodyLog->entered.size(), 1u);

  MoveTo(-5);
  MoveTo(0);
  EXPECT_EQ(bodyLog->entered, (Names{"trigger", "trigger"}));
  EXPECT_EQ(triggerLog->entered, (Names{"body", "body"}));
}

TEST_P(TriggerTest, SwitchedOffObjectsAndIgnoredLayersReportNothing) {
  trigger->SetActive(false);
  MoveTo(0);
  runner.Step(3);
  EXPECT_TRUE(bodyLog->entered.empty());
  trigger->SetActive(true);  // switched on around a body already inside: that is an entry
  runner.Step();
  EXPECT_EQ(bodyLog->entered, Names{"trigger"});
  EXPECT_EQ(triggerLog->entered, Names{"body"});

  body->gameObject().SetActive(false);
  runner.Step(3);
  EXPECT_EQ(triggerLog->entered.size(), 1u);
  body->gameObject().SetActive(true);
  runner.Step();
  EXPECT_EQ(bodyLog->entered, (Names{"trigger", "trigger"}));
  EXPECT_EQ(triggerLog->entered, (Names{"body", "body"}));

  MoveTo(-5);
  Physics::IgnoreLayerCollision(6, 12);
  MoveTo(0);
  runner.Step(3);
  EXPECT_EQ(bodyLog->entered.size(), 2u);
}

TEST_P(TriggerTest, HandlerMaySwitchTheTriggerOff) {
  bodyLog->switchOffOther = true;
  MoveTo(0);
  EXPECT_EQ(bodyLog->entered, Names{"trigger"});
  EXPECT_FALSE(trigger->activeSelf());
  EXPECT_TRUE(triggerLog->entered.empty());  // switched off before its turn came
  Destroy(*trigger);
  runner.Step(3);
  EXPECT_EQ(bodyLog->entered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerTest,
                         ::testing::Values(Mover::KinematicByTransform,
                                           Mover::DynamicByMovePosition));

TEST_F(PhysicsTest, TriggersTestShapesNotBoundingBoxes) {
  GameObject& diamond = Box("diamond", Vec3(0), Vec3(2), 12, true);  // turned: a diamond from above
  diamond.transform().SetRotation(Euler(0, 45, 0));
  auto& log = diamond.AddComponent<TriggerLog>();
  Rigidbody& ball = Ball("ball", Vec3(1.2f, 0, 1.2f), 0.2f);  // inside the bounds, off the shape
  ball.isKinematic = true;
  Rigidbody& body = Character("body", Vec3(-1.1f, -1, 1.1f), 0, true);  // capsule by an edge
  runner.Step(3);
  EXPECT_TRUE(log.entered.empty());
  ball.transform().SetPosition(Vec3(0.5f, 0, 0.5f));
  runner.Step();
  EXPECT_EQ(log.entered, std::vector<std::string>{"ball"});
  body.transform().SetPosition(Vec3(-0.6f, -1, 0.6f));
  runner.Step();
  EXPECT_EQ(log.entered, (std::vector<std::string>{"ball", "body"}));
}

TEST_F(PhysicsTest, StaticCollidersAndSolidsReportNoEntries) {
  GameObject& a = Box("trigger", Vec3(0), Vec3(2), 12, true);
  auto& logA = a.AddComponent<TriggerLog>();
  GameObject& rock = Box("rock", Vec3(0.5f, 0, 0), Vec3(1), 10);  // static inside the trigger
  auto& logRock = rock.AddComponent<TriggerLog>();
  Rigidbody& ball = Ball("ball", Vec3(0, 5, 0), 0.25f);  // falls through the trigger onto nothing
  auto& logBall = ball.gameObject().AddComponent<TriggerLog>();
  runner.Run(1.0);
  EXPECT_EQ(logA.entered, std::vector<std::string>{"ball"});
  EXPECT_EQ(logBall.entered, std::vector<std::string>{"trigger"});
  EXPECT_TRUE(logRock.entered.empty());
}

}  // namespace
}  // namespace eng::test
