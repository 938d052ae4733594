// The player's steering: the pointer state drives the run animation every frame; every physics
// step walks the body along its facing and turns it toward the reversed stick direction.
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
};
