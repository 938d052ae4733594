#include "toolkit/stay_on_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/render_data.h"
#include "platform/ui_font.h"

using namespace eng;

Vec3 OnScreenShift(const Camera& cam, const Vec3& world, float halfWidth, float margin) {
  const float w = static_cast<float>(Screen::width());
  if (halfWidth <= 0.0f || w <= 0.0f) return Vec3(0.0f);
  const Vec3 right = cam.transform().right();
  const Vec3 c = cam.WorldToScreenPoint(world);
  const Vec3 r = cam.WorldToScreenPoint(world + right * halfWidth);
  if (c.z <= 0.0f || r.z <= 0.0f) return Vec3(0.0f);
  const float half = std::abs(r.x - c.x);  // pixels
  if (half <= 0.0f || 2.0f * (half + margin) > w) return Vec3(0.0f);
  if (c.x + half <= 0.0f || c.x - half >= w) return Vec3(0.0f);  // out of sight
  const float to = std::clamp(c.x, half + margin, w - half - margin);
  // Screen x grows along the camera's right, a pixel for every halfWidth / half world units.
  const float sign = r.x >= c.x ? 1.0f : -1.0f;
  return right * (sign * (to - c.x) * halfWidth / half);
}

void StayOnScreen::OnEnable() {
  all_.push_back(this);
  placed_ = false;
}

void StayOnScreen::OnDisable() {
  std::erase(all_, this);
  // Left where it was put, not where the last shift took it.
  if (placed_ && transform().localPosition() == applied_) transform().SetLocalPosition(home_);
  placed_ = false;
}

float StayOnScreen::HalfWidth() {
  if (halfWidth > 0.0f) return halfWidth;
  const TextMesh* t = GetComponent<TextMesh>();
  if (!t || t->text.empty()) return 0.0f;
  if (t->text != measured_) {
    TextSettings settings;
    settings.fontSize = t->lineHeight();
    settings.lineSpacing = t->lineSpacing;
    textHalf_ = 0.5f * TextLayout::PreferredWidth(t->text, settings, Font::Default());
    measured_ = t->text;
  }
  return textHalf_ * transform().lossyScale().x;
}

void StayOnScreen::Keep(const Camera& cam) {
  Transform& t = transform();
  // Put somewhere else since the last shift (a view places it every frame): that is home now.
  if (!placed_ || t.localPosition() != applied_) home_ = t.localPosition();
  if (t.localPosition() != home_) t.SetLocalPosition(home_);
  const Vec3 shift = OnScreenShift(cam, t.position(), HalfWidth(), margin);
  if (shift != Vec3(0.0f)) t.SetPosition(t.position() + shift);
  applied_ = t.localPosition();
  placed_ = true;
}

void StayOnScreen::AfterCameraMoved() {
  const Camera* cam = Camera::main();
  if (!cam) return;
  for (StayOnScreen* s : all_) s->Keep(*cam);
}
