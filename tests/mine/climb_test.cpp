// Ladder checks: which stick directions start and stop a climb, the location events, and the
// ground keeping the climber from sinking through the floor.
#include <gtest/gtest.h>

#include <vector>

#include "core/constants.h"
#include "engine/headless/game_runner.h"
#include "mine/climb_view.h"
#include "mine/ladder_collider.h"
#include "mine/player_view.h"
#include "platform/physics.h"

using namespace eng;

namespace {

class ClimbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScope([&] {
      // Floor at y = 0 (top face); the ladder stands behind the walking lane (-z), where a climber
      // faces after its turn to (0, 180, 0), with the camera looking along -z.
      GameObject& floor = CreateObject("floor");
      floor.transform().SetPosition(Vec3(0, -0.5f, 0));
      floor.AddComponent<BoxCollider>().size = Vec3(20, 1, 20);
      GameObject& ladderObj = CreateObject("ladder");
      ladderObj.SetLayer(Layers::Ladder);
      ladderObj.transform().SetPosition(Vec3(0, 3, -1.2f));
      ladderObj.AddComponent<BoxCollider>().size = Vec3(1, 6, 0.2f);
      ladder = &ladderObj.AddComponent<LadderCollider>();
      GameObject& start = CreateObject("start");
      start.transform().SetPosition(Vec3(0, 0.2f, -0.8f));
      GameObject& end = CreateObject("end");
      end.transform().SetPosition(Vec3(2, 0.0f, 0.0f));
      ladder->startPoint = &start;
      ladder->endPoint = &end;

      GameObject& b = CreateObject("body");
      b.SetLayer(Layers::Character);
      b.transform().SetPositionAndRotation(Vec3(0, 0.0f, 0), Euler(0, 180, 0));
      rb = &b.AddComponent<Rigidbody>();
      rb->freezeRotation = true;
      CapsuleCollider& cap = b.AddComponent<CapsuleCollider>();
      cap.radius = 0.3f;
      cap.height = 1.6f;
      cap.center = Vec3(0, 0.8f, 0);
      body = &b.AddComponent<PlayerView>();
      body->AllClimbingMask = Layers::Mask(Layers::Ladder) | Layers::Mask(Layers::Rock);
      climb = &b.AddComponent<ClimbView>();
      climb->GroundMask = 1;  // the floor sits on layer 0
    });
    events = body->OnLocationChange.Subscribe([this](LocationInfo i) { seen.push_back(i); });
    runner.Step(5);
  }

  void Push(float x, float z, int frames) {
    climb->InputDirection = Vec3(x, 0, z);
    runner.Step(frames);
  }

  GameRunner runner{1, 0.02f};
  LadderCollider* ladder = nullptr;
  Rigidbody* rb = nullptr;
  PlayerView* body = nullptr;
  ClimbView* climb = nullptr;
  Connection events;
  std::vector<LocationInfo> seen;
};

}  // namespace

TEST_F(ClimbTest, PushingUpStartsOnlyPastPointEight) {
  Push(0.1f, 0.7f, 5);
  EXPECT_FALSE(body->climbing);
  Push(0.1f, 0.9f, 1);
  EXPECT_TRUE(body->climbing);
  EXPECT_TRUE(rb->isKinematic);
  EXPECT_EQ(seen, (std::vector<LocationInfo>{LocationInfo::Shaft}));
  EXPECT_FALSE(climb->canMove());
  Push(0, 0, 25);  // the 0.3 s step-on move
  EXPECT_TRUE(climb->canMove());
  float y = body->transform().position().y;
  Push(0, 1, 10);  // 3 units per second
  EXPECT_NEAR(body->transform().position().y - y, 0.6f, 0.07f);
}

TEST_F(ClimbTest, GroundStopsTheDescentAndPushingRightStepsOff) {
  Push(-0.9f, 0.0f, 1);  // pushing left also starts
  ASSERT_TRUE(body->climbing);
  Push(0, 0, 25);
  ASSERT_TRUE(climb->canMove());
  float y = body->transform().position().y;
  Push(0, -1, 10);  // the ground ray hits: no step down
  EXPECT_NEAR(body->transform().position().y, y, 1e-4f);
  Push(0.9f, 0.1f, 1);
  EXPECT_FALSE(climb->canMove());
  EXPECT_EQ(seen.back(), LocationInfo::Shaft);  // not a top ladder
  Push(0, 0, 25);
  EXPECT_FALSE(body->climbing);
  EXPECT_FALSE(rb->isKinematic);
}

TEST_F(ClimbTest, TopLadderStartsDownAndStepsOffUpToTheSurface) {
  ladder->top = true;
  Push(0.0f, -0.5f, 1);  // down at the surface
  ASSERT_TRUE(body->climbing);
  Push(0, 0, 25);
  Push(0.0f, 0.5f, 1);  // up steps off a top ladder
  EXPECT_EQ(seen, (std::vector<LocationInfo>{LocationInfo::Shaft, LocationInfo::Top}));
}

// The catch zone: in front of the ladder, whichever way the miner faces, a clear push up (or down
// at the surface, or where the column goes on below) starts a climb; beside it nothing does.
TEST_F(ClimbTest, CatchZoneStartsAClimbWhicheverWayTheMinerFaces) {
  struct Case {
    float x;  // where the miner stands, the ladder at 0 being 1 wide
    bool top;
    Vec2 stick;
    bool starts;
  };
  const Case cases[] = {
      {0.4f, false, {0.0f, 1.0f}, true},    // up, off its middle
      {0.4f, false, {0.3f, 0.7f}, true},    // up and a little to the side
      {0.9f, false, {0.0f, 1.0f}, false},   // beside it
      {0.0f, false, {0.0f, -1.0f}, false},  // down onto the floor: nowhere to go
      {0.0f, true, {0.0f, -1.0f}, true},    // down at the surface entrance
      {0.0f, true, {0.8f, -0.6f}, false},   // walking on, a little downward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x " << c.x << " top " << c.top << " stick " << c.stick.x << ", " << c.stick.y);
    runner.engine().Clear();
    SetUp();
    climb->catchDistance = 2.0f;
    ladder->top = c.top;
    rb->isKinematic = true;  // placed by hand
    body->transform().SetPositionAndRotation(Vec3(c.x, 0, 0), Euler(0, 90, 0));
    Push(0, 0, 2);
    Push(c.stick.x, c.stick.y, 2);
    EXPECT_EQ(body->climbing, c.starts);
  }
}

// Caught at the surface by pushing up, holding up keeps the miner on the ladder at its step-on
// point; a new push up steps off; going down and back up steps off at once.
TEST_F(ClimbTest, HoldingUpAtTheSurfaceEntranceKeepsClimbing) {
  ladder->top = true;
  Push(0, 1, 1);
  ASSERT_TRUE(body->climbing);
  const float entrance = ladder->startPoint->transform().position().y;
  Push(0, 1, 40);
  EXPECT_TRUE(body->climbing);
  EXPECT_TRUE(climb->canMove());
  EXPECT_NEAR(body->transform().position().y, entrance, 1e-4f);
  Push(0, 0, 1);
  Push(0, 1, 1);
  EXPECT_FALSE(climb->canMove());
  EXPECT_EQ(seen, (std::vector<LocationInfo>{LocationInfo::Shaft, LocationInfo::Top}));
}
