// A worker miner: walks to a random spot of its shaft's diggable stretch, digs until its bag is
// exactly full, walks to the shaft's collection box, empties the bag there and starts again.
#pragma once

#include "platform/engine.h"

class PlayerView;
class WorkerLaneView;
namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

// Names of the worker's states; the state itself lives in isMoving and isMining.
enum class AIPlayerState { Idle = 0, GoingToTarget = 1, Digging = 2, Unloading = 3 };

class WorkerPlayerView : public eng::Component {
 public:
  int walkingSpeed = 2;             // units per second; a walk keeps the speed it started with
  int miningSpeed = 1;              // "MineSpeed" of the digging animation
  eng::Ref<PlayerView> playerView;  // the body: bag, axe, animator, shaft
  eng::Ref<eng::Rigidbody> kinematicVelocity;  // not consulted
  eng::Ref<WorkerLaneView> laneView;           // the figure's lanes; none: sets off at once
  bool isMoving = false;
  bool isMining = false;

  void Update() override;
  void GoToMining();
  void GoToCollectionBox();
  AIPlayerState state() const;
  // Whether the body turns toward where it walks; only the eye sees which way it faces, so a
  // shaft out of view stops it. Switched back on, the body faces its way at once.
  void SetTurning(bool on);
  eng::Vec3 targetPosition() const { return targetPosition_; }

 private:
  // Walks along x to targetPosition_ at walkingSpeed, then runs `arrived`.
  void WalkTo(float x, void (WorkerPlayerView::*arrived)());
  void ArrivedAtDigSpot();
  void ArrivedAtBox();
  bool ClearToSetOff(int lane) const;

  // Read by every frame's update, so kept beside the fields above it.
  bool turning_ = true;
  // The digging parameters last written to the animator.
  struct Written {
    eng::Ref<eng::Animator> anim;
    bool mining = false;
    int miningSpeed = 0;
  };
  Written written_;
  eng::Vec3 targetPosition_{0.0f};
  // The turn toward the target for the last heading asked (headings repeat for a whole walk).
  float heading_ = 0.0f;
  eng::Quat headingTurn_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasHeading_ = false;
  float walkHeading_ = 0.0f;  // toward the target of the latest walk
  bool hasWalked_ = false;
  // Once a turn step writes nothing, the same step from the same numbers writes nothing again:
  // while they stay, the step is skipped.
  struct Rest {
    eng::Quat world, local, parent, turn;
    float deltaTime = 0.0f;
  };
  Rest rest_;
  bool restValid_ = false;
};
