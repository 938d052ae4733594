// Constant spinning, in degrees per second of game time: about any axis, or about one of X, Y, Z.
#pragma once

#include "platform/engine.h"

// Turns by the Euler angles direction * rotationSpeed per second, in its own space.
class SimpleRotation : public eng::Component {
 public:
  float rotationSpeed = 20.0f;
  eng::Vec3 direction{0.0f, 0.0f, 1.0f};

  void Update() override;
};

// About its own X axis.
class XRotation : public eng::Component {
 public:
  float rotationSpeed = 20.0f;

  void Update() override;
};

// About its own Y axis when isSelf, else about the world's.
class YRotation : public eng::Component {
 public:
  float rotationSpeed = 20.0f;
  bool isSelf = false;

  void Update() override;
};

// About its own Z axis when isSelf, else about the world's.
class ZRotation : public eng::Component {
 public:
  float rotationSpeed = 20.0f;
  bool isSelf = false;

  void Update() override;
};
