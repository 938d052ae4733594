// The floating joystick: appears where the finger first touches and turns the drag into a
// direction (x right, z up) of length at most 1. Keyboard and game controller players hold a
// direction instead.
#pragma once

#include "platform/engine.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

class VirtualJoystick : public eng::Component,
                        public eng::IPointerDownHandler,
                        public eng::IDragHandler,
                        public eng::IPointerUpHandler {
 public:
  eng::Ref<eng::Image> bgImg;
  eng::Ref<eng::Image> jsImg;
  eng::Vec3 InputDirection{0.0f};
  eng::Ref<eng::GameObject> jstick;
  eng::Ref<eng::Camera> mainCam;
  float distance = 0.0f;  // knob offset at the previous drag event, in units of 33 UI pixels
  eng::Vec2 startPosition{0.0f};
  bool down = false;

  void Awake() override;
  // W/A/S/D, the arrow keys and a game controller's stick hold the stick; the ring shows while
  // the player can steer.
  void Update() override;
  void OnPointerDown(eng::PointerEventData& e) override { OnDrag(e); }
  void OnDrag(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;

  // Keys and pads: hold the stick toward (x, z), as far as its length says (at most fully), or
  // let go.
  void HoldDirection(eng::Vec2 direction);
  void ReleaseHold();
  bool held() const { return held_; }
  // Whether the miner answers the stick now: the play screen is up, with nothing over it (no
  // pop-up, no page) and the camera not away showing a bought lift. The ring shows only then.
  static bool CanSteer();

 private:
  bool held_ = false;
  int pointerId_ = -1;
};
