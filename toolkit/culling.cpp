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

bool NearViewHeight(float y, float margin) {
  Camera* cam = Camera::main();
  if (!cam) return true;
  const Transform& t = cam->transform();
  const Vec3 c = t.position(), f = t.forward();
  if (std::abs(f.z) < 0.2f) return true;  // not looking along the floors: no shortcut
  const float depth = std::abs(c.z);
  const float centre = c.y + f.y * depth / std::abs(f.z);
  const float half = depth * std::tan(0.5f * cam->fieldOfView * kDeg2Rad) / std::abs(f.z);
  return std::abs(y - centre) < half * (1.0f + 2.0f * margin);
}

void OffscreenEffect::Update() {
  if (checked_) return;
  checked_ = true;
  if (!NearScreen(transform().position(), kOffscreenMargin)) gameObject().SetActive(false);
}
