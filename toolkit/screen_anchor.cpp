#include "toolkit/screen_anchor.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/ui_rect.h"
#include "toolkit/culling.h"

using namespace eng;

void ScreenAnchor::Awake() {
  if (layer) transform().SetParent(&layer->transform(), false);
  // The first LateUpdate would switch the content of a board this far off straight back off:
  // never waking it spares a deep mine's first frame the waking and the switching off of
  // hundreds of boards. LateUpdate switches it on once the view comes near.
  const Camera* cam = Camera::main();
  if (!cam) cam = view.get();
  GameObject* shown = content.get();
  const GameObject* point = anchor.get();
  if (!cam || !shown || !point || !shown->activeSelf()) return;
  if (NearViewHeight(*cam, point->transform().position().y, kSleepMargin)) return;
  shown->SetActive(false);
  visible_ = false;
}

float ScreenAnchor::Taken() {
  const RectTransform* bar = bottomBar.get();
  if (!bar || !bar->gameObject().activeInHierarchy()) return 0.0f;
  // Once a frame for all the boards.
  if (takenFrame_ == Time::frameCount()) return taken_;
  Vec3 c[4];
  bar->GetWorldCorners(c);  // overlay canvases: world units are screen pixels
  takenFrame_ = Time::frameCount();
  taken_ = std::max({c[0].y, c[1].y, c[2].y, c[3].y, 0.0f});
  return taken_;
}

Vec3 ScreenAnchor::KeepOnScreen(Vec3 p, float w, float h, float bottom) const {
  const RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return p;
  // The board's half size in screen pixels, and a small gap to the edges.
  const Rect r = rt->rect();
  const Vec3 scale = transform().lossyScale();
  const Vec2 half(0.5f * r.width * scale.x, 0.5f * r.height * scale.y);
  const float gap = 0.015f * std::min(w, h);
  const float top = h * (1.0f - topInset);
  const float low = std::max(bottom + gap, kBottomGap * h);
  if (2.0f * (half.x + gap) <= w) p.x = std::clamp(p.x, half.x + gap, w - half.x - gap);
  // Up and down only a board already partly on the screen is moved, so boards of shafts out of
  // sight stay out of sight.
  const bool partly = p.y + half.y > 0.0f && p.y - half.y < top;
  if (partly && low + 2.0f * half.y + gap <= top)
    p.y = std::clamp(p.y, low + half.y, top - half.y - gap);
  return p;
}

void ScreenAnchor::LateUpdate() {
  Camera* cam = Camera::main();
  const GameObject* point = anchor.get();
  if (!cam || !point) return;
  // Nothing to do while neither the camera nor the anchor has moved.
  const uint32_t camVersion = cam->transform().version();
  const uint32_t anchorVersion = point->transform().version();
  const float taken = Taken();
  if (camVersion == cameraSeen_ && anchorVersion == anchorSeen_ && cam == camera_.get() &&
      taken == takenSeen_)
    return;
  cameraSeen_ = camVersion, anchorSeen_ = anchorVersion, camera_ = cam, takenSeen_ = taken;
  const Vec3 world = point->transform().position();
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
  if (near) p = KeepOnScreen(p, w, h, taken);
  // Moving a rectangle costs the UI work: only when it shows a change on the screen.
  if (!near || (std::abs(p.x - shown_.x) < 0.25f && std::abs(p.y - shown_.y) < 0.25f)) return;
  shown_ = p;
  transform().SetPosition(Vec3(p.x, p.y, 0.0f));
}
