// The player's steering: the pointer state drives the run animation every frame; every physics
// step walks the body along the walkway's line and turns it toward the reversed stick direction.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

class VirtualJoystick;
class PlayerView;

class PlayerMovement : public eng::Component {
 public:
  eng::Ref<VirtualJoystick> joystick;
  eng::Ref<PlayerView> pv;
  bool isDown = false;
  eng::Ref<eng::Camera> cam;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void MouseDown() { isDown = true; }
  // "RunSpeed" as shown: the stick's distance while the miner really walks, else 0.
  float RunSpeed() const;
  bool blocked() const { return blocked_; }

 private:
  static constexpr float kNoLine = 1e9f;
  float lineZ_ = kNoLine;  // the walkway's line: z where the miner last stood after a climb
  float lastX_ = 0.0f;
  float asked_ = 0.0f;  // the sideways move asked for in the last step
  bool blocked_ = false;
  bool walking_ = false;
};
