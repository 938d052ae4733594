// Smooth follow: after every update the object closes a fixed fraction of the gap to its target
// (plus an offset) and eases toward a fixed rotation. The fraction is per frame, not per second.
#pragma once

#include "platform/engine.h"

class CameraFollow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  float smoothSpeed = 0.125f;
  eng::Vec3 offset{0.0f};
  eng::Vec3 rotation{0.0f};  // Euler degrees

  // After updates, so it follows where the target went this frame.
  void LateUpdate() override;
};
