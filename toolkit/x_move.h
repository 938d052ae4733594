// Back and forth along local X between minX and maxX, at one unit per moveDuration seconds.
#pragma once

#include "platform/engine.h"

class XMove : public eng::Component {
 public:
  float moveDuration = 1.0f;
  float maxX = 2.0f;
  float minX = 2.0f;  // the default equals maxX: scenes set their own range
  bool randomDirection = true;

  // +1 or -1.
  int moveDirection() const { return moveDirection_; }

  // With randomDirection, most start toward +X (four in five).
  void Start() override;
  void Update() override;

 private:
  int moveDirection_ = 1;
};
