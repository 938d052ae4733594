// Facing the main camera.
#include "toolkit/billboard.h"

#include "platform/camera.h"

void Billboard::Update() {
  eng::Camera* cam = eng::Camera::main();
  // With no main camera the object keeps the rotation it last had.
  if (!cam) return;
  transform().LookAt(cam->transform().position(), eng::Vec3(0.0f, -1.0f, 0.0f));
}
