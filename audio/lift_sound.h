// The lift heard: its motor runs while the cage travels and winds down when it stops, and its
// bell rings when a full load arrives at the surface.
#pragma once

#include "platform/engine.h"
#include "platform/event.h"

class LiftView;

class LiftSound : public eng::Component {
 public:
  eng::Ref<LiftView> lift;  // on this object when empty

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  eng::Connection arrived_;
  float lastY_ = 0.0f;
  float still_ = 0.0f;  // seconds the cage has not moved
  bool seen_ = false;
};
