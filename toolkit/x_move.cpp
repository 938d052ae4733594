// The back-and-forth mover.
#include "toolkit/x_move.h"

void XMove::Start() {
  if (randomDirection) moveDirection_ = eng::Random::Range(0, 5) != 0 ? 1 : -1;
}

void XMove::Update() {
  eng::Transform& t = transform();
  eng::Vec3 p = t.localPosition();
  p.x += static_cast<float>(moveDirection_) * eng::Time::deltaTime() / moveDuration;
  t.SetLocalPosition(p);
  // The position may pass a limit by part of one frame's step; the new direction applies from the
  // next Update.
  if (p.x >= maxX) moveDirection_ = -1;
  if (p.x <= minX) moveDirection_ = 1;
}
