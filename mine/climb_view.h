// Ladder climbing of a character body: the ground check, the start/stop checks against the
// ladder the forward ray sees, and the movement along it.
#pragma once

#include <functional>

#include "platform/engine.h"

class PlayerView;
class LadderCollider;

class ClimbView : public eng::Component {
 public:
  eng::Ref<PlayerView> playerView;
  bool autoClimbing = true;
  int GroundMask = 0;
  int StairEnterMask = 0;  // not consulted
  eng::Vec3 InputDirection{0.0f};
  bool isClimbing = false;  // not consulted
  static inline const eng::Vec3 groundCheckOffset{0.0f, 1.5f, 0.0f};
  // The catch zone: a climb also starts from anywhere on the walkway in front of a ladder, found
  // by a ray from the body toward the ladder wall. A distance of 0 switches it off.
  eng::Vec3 catchDirection{0.0f, 0.0f, -1.0f};
  float catchDistance = 0.0f;

  void Awake() override;
  void FixedUpdate() override;

  void StartClimbing(LadderCollider& ladder, std::function<void()> onComplete = {});
  void StopClimbing(LadderCollider& ladder, std::function<void()> onComplete = {});
  bool canMove() const { return canMove_; }

 private:
  void GroundCheck();
  void LadderCheck();
  void LadderMovement();
  // The ladder whose catch zone the body stands in, or nullptr.
  LadderCollider* CatchZoneLadder() const;
  // Whether a climber starting at `ladder` could go down from its step-on point.
  bool WayDown(const LadderCollider& ladder) const;

  bool canMove_ = false;
  eng::Ref<LadderCollider> ladder_;  // the ladder the forward ray saw this step
  // A climb that began at the surface stays on the ladder while the stick keeps pointing up; a
  // new push up, or a way down and back, steps off.
  bool holdAtTop_ = false;
  float startY_ = 0.0f;
};
