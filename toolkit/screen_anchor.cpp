#include "toolkit/screen_anchor.h"

#include <cmath>

#include "platform/camera.h"
#include "toolkit/culling.h"

using namespace eng;

void ScreenAnchor::Awake() {
  if (layer) transform().SetParent(&layer->transform(), false);
}

void ScreenAnchor::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam || !anchor) return;
  // Nothing to do while neither the camera nor the anchor has moved.
  const uint32_t camVersion = cam->transform().version();
  const uint32_t anchorVersion = anchor->transform().version();
  if (camVersion == cameraSeen_ && anchorVersion == anchorSeen_ && cam == camera_.get()) return;
  cameraSeen_ = camVersion, anchorSeen_ = anchorVersion, camera_ = cam;
  const Vec3 world = anchor->transform().position();
  if (!NearViewHeight(world.y, 0.5f)) {
    if (visible_ && content) content->SetActive(false);
    visible_ = false;
    return;
  }
  Vec3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0.0f) p = Vec3(-1e5f, -1e5f, 0.0f);  // behind the camera: off the screen
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const bool near = p.x > -0.5f * w && p.x < 1.5f * w && p.y > -0.5f * h && p.y < 1.5f * h;
  if (near != visible_) {
    visible_ = near;
    if (content) content->SetActive(near);
  }
  // Moving a rectangle costs the UI work: only when it shows a change on the screen.
  if (!near || (std::abs(p.x - shown_.x) < 0.25f && std::abs(p.y - shown_.y) < 0.25f)) return;
  shown_ = p;
  transform().SetPosition(Vec3(p.x, p.y, 0.0f));
}
