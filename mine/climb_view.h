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

  void Awake() override;
  void FixedUpdate() override;

  void StartClimbing(LadderCollider& ladder, std::function<void()> onComplete = {});
  void StopClimbing(LadderCollider& ladder, std::function<void()> onComplete = {});
  bool canMove() const { return canMove_; }

 private:
  void GroundCheck();
  void LadderCheck();
  void LadderMovement();
  bool canMove_ = false;
};
