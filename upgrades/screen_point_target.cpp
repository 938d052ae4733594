/*
 * Converts the UI element's screen position to a world point at the set depth, and leaves the
 * object alone without a camera or active element.
 */
#include "upgrades/screen_point_target.h"

#include "platform/camera.h"
#include "platform/ui.h"

using namespace eng;

void ScreenPointTarget::Place() {
  Camera* cam = Camera::main();
  if (!cam || !uiElement || !uiElement->gameObject().activeInHierarchy()) return;
  const Vec3 screen = uiElement->transform().position();
  const Vec3 world = cam->ScreenToWorldPoint(Vec3(screen.x, screen.y, distance));
  if (world != transform().position()) transform().SetPosition(world);
}
