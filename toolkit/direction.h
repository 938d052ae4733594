// A smoothed unit heading of the object's own movement, for effects that lean or point along it.
// It eases toward the latest frame's displacement over about `delay` real seconds.
#pragma once

#include "platform/engine.h"

class Direction : public eng::Component {
 public:
  eng::Vec3 direction{0.0f};  // unit length, or zero
  float delay = 1.0f;         // real seconds

  void Start() override;
  void Update() override;

 private:
  eng::Vec3 previous_{0.0f};
};
