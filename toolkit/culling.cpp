/*
 * Tells whether a point or a height is close enough to the camera's view to matter, and lets
 * effects switch themselves off when not. NearScreen projects the point, while NearViewHeight
 * compares heights with a band that Measure works out and g_band keeps until the camera, its
 * transform version or its field of view changes. Without a main camera both answer true, so
 * nothing is skipped.
 */
#include "toolkit/culling.h"

#include <cmath>

#include "platform/camera.h"

using namespace eng;

bool NearScreen(const Vec3& world, float margin) {
  Camera* cam = Camera::main();
  if (!cam) return true;
  const Vec3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0.0f) return false;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return p.x > -margin * w && p.x < (1.0f + margin) * w && p.y > -margin * h &&
         p.y < (1.0f + margin) * h;
}

namespace {
// The view's band of heights at the floors' depth, as last worked out: many ask in one frame, and
// it changes only with the camera.
struct ViewBand {
  Ref<Camera> camera;
  uint32_t version = 0;
  float fieldOfView = 0.0f;
  bool along = false;  // looking along the floors
  float centre = 0.0f, half = 0.0f;
};
ViewBand g_band;

void Measure(const Camera& cam, ViewBand& b) {
  const Transform& t = cam.transform();
  const Vec3 c = t.position(), f = t.forward();
  b.along = std::abs(f.z) >= 0.2f;
  const float depth = std::abs(c.z);
  // A forward z of 0 divides by zero here, but along is then false and Within returns before
  // reading the result.
  b.centre = c.y + f.y * depth / std::abs(f.z);
  b.half = depth * std::tan(0.5f * cam.fieldOfView * kDeg2Rad) / std::abs(f.z);
}

bool Within(const ViewBand& b, float y, float margin) {
  if (!b.along) return true;  // not looking along the floors: no shortcut
  // half is half a view height, so a margin of 0.1 view heights widens it by 0.2.
  return std::abs(y - b.centre) < b.half * (1.0f + 2.0f * margin);
}
}  // namespace

void ForgetViewBand() { g_band = ViewBand{}; }

bool NearViewHeight(float y, float margin) {
  Camera* cam = Camera::main();
  if (!cam) return true;
  const Transform& t = cam->transform();
  ViewBand& b = g_band;
  if (b.camera.get() != cam || b.version != t.version() || !(b.fieldOfView == cam->fieldOfView)) {
    b.camera = cam, b.version = t.version(), b.fieldOfView = cam->fieldOfView;
    Measure(*cam, b);
  }
  return Within(b, y, margin);
}

bool NearViewHeight(const Camera& cam, float y, float margin) {
  ViewBand b;
  Measure(cam, b);
  return Within(b, y, margin);
}

void OffscreenEffect::Update() {
  if (checked_) return;
  checked_ = true;
  if (!NearScreen(transform().position(), kOffscreenMargin)) gameObject().SetActive(false);
}
