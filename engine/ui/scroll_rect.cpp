// The scroll view: dragging moves the content; inertia, elastic edges and clamping afterwards.
#include <cmath>
#include <limits>

#include "engine/ui/internal.h"

namespace eng {

namespace {

// Damps a pull past the edge: the further it goes, the less it adds, and it never reaches
// viewSize. In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign
// follows the pull.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  float s = overStretching < 0.0f ? -1.0f : 1.0f;
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * s;
}

// Critically damped approach to `target` (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The lower limit keeps the next division finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Both sides agree when the step has reached or passed the target; the value then snaps to it
  // and comes to rest instead of swinging back.
  if ((originalTo - current > 0.0f) == (out > originalTo)) {
    out = originalTo;
    velocity = dt > 0.0f ? (out - originalTo) / dt : 0.0f;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

// The content's box in the view's local space. All four corners are measured because a rotated or
// mirrored content can have any of them outermost. Without content, the default Bounds is
// returned.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  Bounds b;
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return b;
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  const Transform& vt = v->transform();
  b.min = Vec2(std::numeric_limits<float>::max());
  b.max = Vec2(std::numeric_limits<float>::lowest());
  for (const Vec3& w : corners) {
    Vec2 p(vt.InverseTransformPoint(w));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// CalculateOffset works from the bounds stored here, so this has to run after the content or view
// has moved and before an offset is asked for.
void ScrollRect::UpdateBounds() {
  RectTransform* v = viewRect();
  if (!v) return;
  Rect vr = v->rect();
  viewBounds_ = Bounds{vr.min(), vr.max()};
  RectTransform* c = content.get();
  if (!c) {
    contentBounds_ = Bounds{};
    return;
  }
  contentBounds_ = ContentBounds();
  // Content smaller than the view behaves as if it filled the view, anchored at its pivot.
  Vec2 size = contentBounds_.size();
  Vec2 center = (contentBounds_.min + contentBounds_.max) * 0.5f;
  Vec2 pivot = c->pivot();
  // Example: view 300 high, content 100, pivot y 1. The excess of 200 lowers the centre by 100 and
  // the size becomes 300, so the top edge stays in place.
  auto adjust = [&](Vec2& sz, Vec2& ctr) {
    Vec2 excess = viewBounds_.size() - sz;
    for (int a = 0; a < 2; ++a) {
      if (excess[a] > 0.0f) {
        ctr[a] -= excess[a] * (pivot[a] - 0.5f);
        sz[a] = viewBounds_.size()[a];
      }
    }
  };
  adjust(size, center);
  if (movementType == MovementType::Clamped) {
    // Content that shrank is pulled back so it never leaves a gap inside the view.
    Bounds cb{center - size * 0.5f, center + size * 0.5f};
    Vec2 delta(0.0f);
    // The shift is limited by what is hidden on the other side: view 0 to 100 and content -80 to
    // 70 give the smaller of 80 and 30, so 30.
    if (viewBounds_.max.x > cb.max.x)
      delta.x = std::min(viewBounds_.min.x - cb.min.x, viewBounds_.max.x - cb.max.x);
    else if (viewBounds_.min.x < cb.min.x)
      delta.x = std::max(viewBounds_.min.x - cb.min.x, viewBounds_.max.x - cb.max.x);
    if (viewBounds_.min.y < cb.min.y)
      delta.y = std::max(viewBounds_.min.y - cb.min.y, viewBounds_.max.y - cb.max.y);
    else if (viewBounds_.max.y > cb.max.y)
      delta.y = std::min(viewBounds_.min.y - cb.min.y, viewBounds_.max.y - cb.max.y);
    if (glm::dot(delta, delta) > 1e-12f) {
      Vec2 pos = c->anchoredPosition() + delta;
      if (!horizontal) pos.x = c->anchoredPosition().x;
      if (!vertical) pos.y = c->anchoredPosition().y;
      center += pos - c->anchoredPosition();
      adjust(size, center);
    }
  }
  contentBounds_ = Bounds{center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that would bring the content back to the view's edge if it first moved by
// delta. View 0 to 100, content -20 to 130 and delta 30 leave a gap of 10 on the left, so x is
// -10. The 0.001 tolerance ignores rounding noise.
Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
  Vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
  if (horizontal) {
    float maxOffset = viewBounds_.max.x - mx.x;
    float minOffset = viewBounds_.min.x - mn.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = viewBounds_.max.y - mx.y;
    float minOffset = viewBounds_.min.y - mn.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// An axis that may not scroll keeps its current value. The bounds are renewed after the move so
// that later offsets start from the new place.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // Pressing on the view stops a glide at once, before any drag begins.
  velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartLocal_ = Vec2(0.0f);
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position,
                                                           e.pressEventCamera, pointerStartLocal_);
  // OnDrag measures from this position and the pointer's start, not from the last event, so errors
  // do not add up over a long drag.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position,
                                                                e.pressEventCamera, local))
    return;
  UpdateBounds();
  Vec2 pos = contentStartPosition_ + (local - pointerStartLocal_);
  // The stored bounds describe the content where it stands now, so the offset is asked for the
  // difference from there.
  Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    // The position has just been brought back to the edge; this lets it out again by the damped
    // amount. Dragged 100 too far in a view of 100, the content shows a gap of about 35.5.
    if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // The velocity is kept, so LateUpdate can let the content glide on after the release.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // Rolling the wheel toward the player shows what lies below (or to the right).
  Vec2 delta = -e.scrollDelta;
  if (vertical && !horizontal) {
    // With a single scrolling axis, the stronger wheel direction drives it, so a sideways wheel
    // also scrolls a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = -delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = -delta.y;
    delta.y = 0.0f;
  }
  Vec2 pos = content->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped views are corrected here; elastic ones may pass the edge and are drawn back by
  // LateUpdate.
  if (movementType == MovementType::Clamped)
    pos += CalculateOffset(pos - content->anchoredPosition());
  SetContentAnchoredPosition(pos);
  UpdateBounds();
}

void ScrollRect::OnDisable() {
  UIBehaviour::OnDisable();
  dragging_ = false;
  velocity = Vec2(0.0f);
  // The first LateUpdate after enabling then just records the state, with no event and no velocity
  // from an old position.
  hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::unscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0.0f));
  if (dt > 0.0f && !dragging_ && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
    Vec2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // Each axis picks its own case: springing back past an edge, gliding with inertia, or
      // standing still.
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity[axis];
        pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, elasticity, dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        velocity[axis] = speed;
      } else if (inertia) {
        // The rate is what remains after one second, whatever the frame rate: with 0.135, a speed
        // of 1000 falls to 135. Below 1 the glide ends.
        velocity[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
        pos[axis] += velocity[axis] * dt;
      } else {
        velocity[axis] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 o = CalculateOffset(pos - c->anchoredPosition());
      pos += o;
    }
    SetContentAnchoredPosition(pos);
  }
  if (dragging_ && inertia && dt > 0.0f && hasPrev_) {
    Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends toward the measured speed, which evens out jerky pointer input: a frame of 0.02
    // seconds takes a fifth of the difference, 0.1 seconds or more takes it all.
    velocity = velocity + (v - velocity) * std::min(dt * 10.0f, 1.0f);
  }
  Vec2 now = c->anchoredPosition();
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      now != prevPosition_) {
    // now was read before the handlers run, so if one of them scrolls the content, the next
    // LateUpdate sees a change and raises the event again.
    if (hasPrev_) onValueChanged.Raise(normalizedPosition());
    prevPosition_ = now;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
  }
}

// 0 shows the left or bottom end, 1 the right or top. View 0 to 100 over content -50 to 150 gives
// 50 / 100 = 0.5. With nothing hidden there is no range to divide by, and the result is 0 or 1.
float ScrollRect::Normalized(int axis) const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  float cs = contentBounds_.size()[axis], vs = viewBounds_.size()[axis];
  if (cs <= vs + 1e-4f) return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
  return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (cs - vs);
}

Vec2 ScrollRect::normalizedPosition() const { return Vec2(Normalized(0), Normalized(1)); }

void ScrollRect::SetNormalized(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The inverse of Normalized: with 100 hidden, a view starting at 0 and value 0.25, the content
  // has to start at -25. Values outside 0 to 1 are not clamped.
  float contentMin = viewBounds_.min[axis] - value * hidden;
  float newPos = c->anchoredPosition()[axis] + contentMin - contentBounds_.min[axis];
  Vec2 p = c->anchoredPosition();
  if (std::abs(p[axis] - newPos) > 0.01f) {
    p[axis] = newPos;
    c->SetAnchoredPosition(p);
    // A glide on this axis would carry the content away from the position just set.
    velocity[axis] = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

}  // namespace eng
