/*
 * Each LateUpdate turns the frame's screen corners into a camera viewport given in fractions of
 * the screen, while a separate component starts a scale tween whenever it is enabled.
 */
#include "toolkit/ui_rect_viewport.h"

#include <algorithm>

#include "platform/tween.h"

using namespace eng;

void UIRectViewport::LateUpdate() {
  Camera* cam = targetCamera ? targetCamera.get() : GetComponent<Camera>();
  if (!cam) return;
  RectTransform* rt = frame.get();
  if (!rt || !rt->gameObject().activeInHierarchy()) {
    cam->viewport = Vec4(0.0f);
    return;
  }
  // World corners of an overlay canvas's element are screen pixels.
  Vec3 c[4];
  rt->GetWorldCorners(c);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) / w;
  const float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) / w;
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}) / h;
  const float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y}) / h;
  // Corners from x 270 to 810 on a screen 1080 pixels wide give x0 0.25 and a width of 0.5.
  cam->viewport = Vec4(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}

void PopInOnEnable::OnEnable() {
  GameObject& o = target ? *target : gameObject();
  // Stops a tween left from an earlier enable before the scale is reset.
  Tweens::Kill(o);
  o.transform().SetLocalScale(Vec3(fromScale, fromScale, 1.0f));
  Tweens::Scale(o.transform(), Vec3(1.0f), duration).SetEase(Ease::OutBack).SetUnscaled(true);
}
