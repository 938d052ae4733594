// The spinners.
#include "toolkit/rotations.h"

void SimpleRotation::Update() {
  // The length of direction scales the speed, as nothing normalizes it: at the default 20, a
  // direction of (0, 0, 2) turns the object 40 degrees a second about Z.
  transform().Rotate(direction * (rotationSpeed * eng::Time::deltaTime()));
}

void XRotation::Update() {
  transform().Rotate(eng::Vec3(rotationSpeed * eng::Time::deltaTime(), 0.0f, 0.0f));
}

void YRotation::Update() {
  transform().Rotate(eng::Vec3(0.0f, rotationSpeed * eng::Time::deltaTime(), 0.0f),
                     isSelf ? eng::Space::Self : eng::Space::World);
}

void ZRotation::Update() {
  transform().Rotate(eng::Vec3(0.0f, 0.0f, rotationSpeed * eng::Time::deltaTime()),
                     isSelf ? eng::Space::Self : eng::Space::World);
}
