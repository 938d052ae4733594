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
// Builds a small scene around the rig: a follow object holds a frame, which holds the camera,
// while the controllers share one root object. The runner is a member, so the engine exists before
// SetUp creates anything.
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();  // no key left down by an earlier test
    // The references between rig, player and controller are all assigned inside the scope, before
    // the first step runs.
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
  // Exactly 2.5 does not count as past the threshold, while 2.51 does.
  playerObj->transform().SetPosition(Vec3(2.5f, 0, 0));
  runner.Step(50);
  EXPECT_FLOAT_EQ(rig->offset.x, 0.0f);
  playerObj->transform().SetPosition(Vec3(2.51f, 0, 0));
  runner.Step(50);  // 1 s of 0.02 s frames: 1 - (1 - 0.025)^50 of the way
  // The offset heads for 2 and covers 0.02 / 0.8 = 0.025 of the remaining distance in a frame.
  // After 50 frames 0.975^50, about 0.282, is left, so the offset is about 1.436.
  EXPECT_NEAR(rig->offset.x, 2.0f * (1.0f - std::pow(1.0f - 0.02f / 0.8f, 50.0f)), 1e-3f);
  Vec3 p = rig->mainCamParent->transform().position();
  // The follow object sits at the player's position plus the offset, so the eased sideways part is
  // added to 2.51 and the height stays at 3.
  EXPECT_NEAR(p.x, 2.51f + rig->offset.x, 1e-4f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
}

TEST_F(CameraRigTest, KeyKPullsTowardNormalViewForOneSecond) {
  cam->fieldOfView = 60.0f;
  Input::SetKey('k', true);
  runner.Step();
  // The key is down for a single frame, so the pull must continue without it. The first check
  // comes about half a second in, and the second about 2.5 s in, after the pull has ended and the
  // view has eased back.
  Input::SetKey('k', false);
  runner.Step(25);
  EXPECT_GT(cam->fieldOfView, 62.0f);  // pulled toward 70 against the easing back to 60
  runner.Step(100);
  EXPECT_NEAR(cam->fieldOfView, 60.0f, 0.1f);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 60.0f);  // the framing's value never changes
}

TEST_F(CameraRigTest, LocationChangeFramesTheShaftsAndTheSurface) {
  // Raising the event changes the rig's target at once, while the camera itself needs the
  // following 3 seconds to ease there.
  Controller::self->playerController->selfPlayer->OnLocationChange.Raise(LocationInfo::Shaft);
  EXPECT_FLOAT_EQ(rig->fieldOfView, 75.0f);
  runner.Step(150);
  EXPECT_NEAR(cam->fieldOfView, 75.0f, 0.1f);
}

TEST_F(CameraRigTest, LiftDemonstrationFliesThereWaitsAndFliesBack) {
  GameObject& watch = CreateObject("watch");
  watch.transform().SetPosition(Vec3(4, -3, -6));
  watch.transform().SetRotation(Euler(0, 20, 0));
  rig->liftUpgradeDemonstrationPoint = &watch;
  runner.Step(5);
  Transform& follow = rig->mainCamParent->transform();
  // Home is the player's origin plus the offset (0, 3, 8), recorded before the flight so that the
  // return can be measured against it.
  const Vec3 home = follow.position();
  cam->fieldOfView = 60.0f;
  rig->fieldOfView = 75.0f;  // a framing change pending: it must wait for the demonstration
  rig->StartLiftUpgradeDemonstration();
  EXPECT_TRUE(rig->isShowingLiftDemonstration);
  playerObj->transform().SetPosition(Vec3(1, 0, 0));  // the follow step is paused meanwhile
  runner.Step(30);                                    // 0.6 s: arrived
  EXPECT_LT(glm::length(follow.position() - watch.transform().position()), 1e-3f);
  EXPECT_LT(glm::length(glm::eulerAngles(follow.rotation()) -
                        glm::eulerAngles(watch.transform().rotation())),
            1e-3f);
  runner.Step(90);  // 2.4 s: on the way back, still held
  EXPECT_TRUE(rig->isShowingLiftDemonstration);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
  // Home and the watch point are about 15.7 units apart, so this asks for less than about 7.9
  // units left to go.
  EXPECT_LT(glm::length(follow.position() - home),
            0.5f * glm::length(watch.transform().position() - home));
  runner.Step(10);  // 2.6 s: back, and following the miner again
  EXPECT_FALSE(rig->isShowingLiftDemonstration);
  // The rig ends at the miner's new position and not at home, which shows that the follow step has
  // resumed. One unit sideways is below the threshold, so the offset has not started to ease.
  EXPECT_LT(glm::length(follow.position() - (Vec3(1, 0, 0) + rig->offset)), 1e-3f);
}

TEST_F(CameraRigTest, ADemonstrationCutShortReleasesTheMiner) {
  GameObject& watch = CreateObject("watch");
  rig->liftUpgradeDemonstrationPoint = &watch;
  rig->StartLiftUpgradeDemonstration();
  runner.Step(10);
  rig->UpdateFieldView(50.0f, 0.0f);  // a field-of-view change does not stop it
  runner.Step(10);
  EXPECT_TRUE(rig->isShowingLiftDemonstration);
  // Disabling the rig must clear the flag immediately, since no step runs before the check.
  rig->SetEnabled(false);
  EXPECT_FALSE(rig->isShowingLiftDemonstration);
}
