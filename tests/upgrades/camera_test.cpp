// The camera rig: sideways offset threshold, field-of-view easing and the K toggle.
#include <gtest/gtest.h>

#include <cmath>

#include "core/controller.h"
#include "engine/headless/game_runner.h"
#include "mine/player_controller.h"
#include "platform/input.h"
#include "upgrades/camera_controller.h"

using namespace eng;

namespace {
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScope([&] {
      GameObject& root = CreateObject("controllers");
      Controller& c = root.AddComponent<Controller>();
      PlayerController& pc = root.AddComponent<PlayerController>();
      GameObject& player = CreateObject("player");
      pc.selfPlayer = &player.AddComponent<PlayerView>();
      GameObject& follow = CreateObject("follow");
      GameObject& frame = CreateObject("frame", &follow.transform());
      GameObject& camObj = CreateObject("camera", &frame.transform());
      cam = &camObj.AddComponent<Camera>();
      rig = &root.AddComponent<Cam::CameraController>();
      rig->mainCamParent = &follow;
      rig->root = &frame;
      rig->mainCamera = cam;
      rig->offset = Vec3(0, 3, 8);
      c.playerController = &pc;
      c.cameraController = rig;
      playerObj = &player;
    });
    runner.Step();
  }
  GameRunner runner{1, 0.02f};
  Cam::CameraController* rig = nullptr;
  Camera* cam = nullptr;
  GameObject* playerObj = nullptr;
};
}  // namespace

TEST_F(CameraRigTest, OffsetEasesOnlyPastTheThreshold) {
  playerObj->transform().SetPosition(Vec3(2.5f, 0, 0));
  runner.Step(50);
  EXPECT_FLOAT_EQ(rig->offset.x, 0.0f);
  playerObj->transform().SetPosition(Vec3(2.51f, 0, 0));
  runner.Step(50);  // 1 s of 0.02 s frames: 1 - (1 - 0.025)^50 of the way
  EXPECT_NEAR(rig->offset.x, 2.0f * (1.0f - std::pow(1.0f - 0.02f / 0.8f, 50.0f)), 1e-3f);
  Vec3 p = rig->mainCamParent->transform().position();
  EXPECT_NEAR(p.x, 2.51f + rig->offset.x, 1e-4f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
}

TEST_F(CameraRigTest, KeyKPullsTowardNormalViewForOneSecond) {
  cam->fieldOfView = 60.0f;
  Input::SetKey('k', true);
  runner.Step();
  Input::SetKey('k', false);
  runner.Step(25);
  EXPECT_GT(cam->fieldOfView, 62.0f);  // pulled toward 70 against the easing back to 60
  runner.Step(100);
  EXPECT_NEAR(cam->fieldOfView, 60.0f, 0.1f);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 60.0f);  // the framing's value never changes
}

TEST_F(CameraRigTest, LocationChangeFramesTheShaftsAndTheSurface) {
  Controller::self->playerController->selfPlayer->OnLocationChange.Raise(LocationInfo::Shaft);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 75.0f);
  runner.Step(150);
  EXPECT_NEAR(cam->fieldOfView, 75.0f, 0.1f);
}
