// Per-frame smoothing toward the target.
#include "toolkit/camera_follow.h"

void CameraFollow::LateUpdate() {
  eng::GameObject* t = target.get();
  if (!t) return;
  eng::Transform& self = transform();
  eng::Vec3 desired = t->transform().position() + offset;
  // With smoothSpeed 0.125 a gap of 8 units shrinks to 7, then 6.125, however long the frames
  // take.
  self.SetPosition(eng::Lerp(self.position(), desired, smoothSpeed));
  self.SetRotation(eng::SlerpUnclamped(self.rotation(), eng::Euler(rotation), smoothSpeed));
}
