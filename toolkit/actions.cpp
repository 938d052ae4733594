/*
 * Animates scene objects over time with coroutines: moving, turning, scaling, fading, colouring,
 * shaking, jumping and counting up. Most functions read the start value when called and hand
 * Linear a small writer, and Linear then steps a fraction from 0 to 1 once per frame. The target
 * is held through a Ref that is tested after every wait, so an object destroyed halfway just ends
 * its routine. RotateAlways has no duration and runs as long as its target lives.
 * RotateAgainstTarget is no routine but a single step, to be repeated by the caller.
 */
#include "toolkit/actions.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "toolkit/noise.h"

using namespace eng;

namespace {

// t after one step: frame time / duration; a duration of 0 (or less) reaches the end at once.
float Advance(float t, float dt, float duration) {
  // A frame of 0.02 s in a duration of 0.5 s adds 0.04. The result may pass 1, so callers clamp it
  // before blending.
  return duration > 0.0f ? t + dt / duration : t + 1.0f;
}

// The family loop over a target reached through a Ref: `write(s)` with s = clamp(t).
template <class T, class Write>
Routine Linear(Ref<T> target, float duration, bool fixedStep, Write write) {
  // Each round writes, waits a frame and only then tests for the end. So the last write is made
  // with exactly 1, and the routine finishes one frame after the goal is reached. A duration of 0
  // writes the goal in the first step.
  float t = 0.0f;
  for (;;) {
    if (!target) co_return;
    // fixedStep changes only the amount added per round. The routine still wakes once per frame.
    t = Advance(t, fixedStep ? Time::fixedDeltaTime() : Time::deltaTime(), duration);
    write(*target, Clamp01(t));
    co_await NextFrame{};
    if (t >= 1.0f) co_return;
  }
}

// Works for types with GetColor and SetColor. The goal differs from the start in alpha alone, but
// whole colours are written, so a tint set by other code during the fade is overwritten.
template <class T>
Routine FadeColour(T& target, float alpha, float duration) {
  Color start = target.GetColor();
  Color goal(start.x, start.y, start.z, alpha);
  return Linear(Ref<T>(target), duration, false,
                [start, goal](T& x, float s) { x.SetColor(start + (goal - start) * s); });
}

}  // namespace

// Start and goal are both local to the parent. The start is read at the call, so moves made by
// others in the meantime are overwritten.
Routine Actions::MoveWithFixedTime(GameObject& object, Vec3 position, float duration) {
  Vec3 start = object.transform().localPosition();
  return Linear(Ref<GameObject>(object), duration, true, [=](GameObject& o, float s) {
    o.transform().SetLocalPosition(start + (position - start) * s);
  });
}

Routine Actions::Move(GameObject& object, Vec3 position, float duration) {
  Vec3 start = object.transform().localPosition();
  return Linear(Ref<GameObject>(object), duration, false, [=](GameObject& o, float s) {
    o.transform().SetLocalPosition(start + (position - start) * s);
  });
}

Routine Actions::Move(Transform& node, Vec3 position, float duration) {
  return Move(node.gameObject(), position, duration);
}

Routine Actions::FadeTo(GameObject& object, float aValue, float aTime) {
  SpriteRenderer* r = object.GetComponent<SpriteRenderer>();
  Color start = r ? r->color : Color(1.0f);
  return Linear(Ref<GameObject>(object), aTime, false, [=](GameObject& o, float s) {
    // The renderer is looked up again in each step because it may be gone by then. Without one the
    // routine still takes its full time and writes nothing.
    if (SpriteRenderer* sr = o.GetComponent<SpriteRenderer>())
      sr->color = Color(start.x, start.y, start.z, start.w + (aValue - start.w) * s);
  });
}

Routine Actions::FadeTo(MeshRenderer& r, float a, float t) { return FadeColour(r, a, t); }
Routine Actions::FadeTo(SpriteRenderer& r, float a, float t) { return FadeColour(r, a, t); }
Routine Actions::FadeTo(ParticleSystem& p, float a, float t) { return FadeColour(p, a, t); }
Routine Actions::FadeTo(Text& x, float a, float d) { return FadeColour(x, a, d); }
Routine Actions::FadeTo(TextMesh& x, float a, float d) { return FadeColour(x, a, d); }
Routine Actions::FadeTo(Image& x, float a, float d) { return FadeColour(x, a, d); }

Routine Actions::ZoomTo(GameObject& object, Vec3 scale, float duration) {
  Vec3 start = object.transform().localScale();
  return Linear(Ref<GameObject>(object), duration, false, [=](GameObject& o, float s) {
    o.transform().SetLocalScale(start + (scale - start) * s);
  });
}

Routine Actions::ChangeColor(Image& image, Color targetColor, float duration) {
  return Linear(Ref<Image>(image), duration, false, [=](Image& i, float s) {
    // Blends from the present colour and not from a stored start, so the change runs ahead of a
    // linear one. With steps of a quarter the share left is 0.75, then 0.375, then 0.094, then 0.
    Color c = i.GetColor();
    i.SetColor(c + (targetColor - c) * s);
  });
}

Routine Actions::ChangeColor(GameObject& object, Color targetColor, float aTime) {
  // The reference parameter may be dangling after a wait, so only this Ref is used from then on.
  Ref<GameObject> target(object);
  float t = 0.0f;
  // The first step writes with t = 0; later steps add first and stop once t reaches 1.
  if (SpriteRenderer* r = object.GetComponent<SpriteRenderer>()) r->color = r->color;
  co_await NextFrame{};
  for (;;) {
    if (!target) co_return;
    t = Advance(t, Time::deltaTime(), aTime);
    if (t >= 1.0f) co_return;
    if (SpriteRenderer* r = target->GetComponent<SpriteRenderer>())
      r->color = r->color + (targetColor - r->color) * t;
    co_await NextFrame{};
  }
}

Routine Actions::ChangeColor(MeshRenderer& renderer, int propertyId, Color targetColor,
                             float duration) {
  // The start is read from the material under the same property that is later written.
  Color start = renderer.material().GetColor(propertyId);
  return Linear(Ref<MeshRenderer>(renderer), duration, false, [=](MeshRenderer& r, float s) {
    r.material().SetColor(propertyId, start + (targetColor - start) * s);
  });
}

void Actions::RotateAgainstTarget(GameObject& object, GameObject& target) {
  Transform& t = object.transform();
  Vec3 dir = target.transform().position() - t.position();
  Quat look = LookRotation(dir, Vec3(0, 0, 1));
  // Keeping only z and w leaves the part of the turn that is about the Z axis. If both are close
  // to 0 there is no such part, and normalizing would divide by nearly zero, so no rotation is
  // used instead.
  Quat flat = glm::length(Vec2(look.z, look.w)) > 1e-6f
                  ? glm::normalize(Quat(look.w, 0.0f, 0.0f, look.z))
                  : IdentityQuat();
  // Covers a share of the remaining angle: 0.16 of it in a frame of 0.02 s. It slows down as it
  // gets closer and needs a call per frame.
  t.SetRotation(Slerp(t.rotation(), flat, 8.0f * Time::deltaTime()));
}

Routine Actions::RotateTo(GameObject& object, Vec3 target, float duration) {
  Quat goal = Euler(target);
  return Linear(Ref<GameObject>(object), duration, false, [=](GameObject& o, float s) {
    // Starts from the present local rotation in each step, so it eases in faster than linear. The
    // overload below differs: it turns in world space from a start kept from the call.
    o.transform().SetLocalRotation(Slerp(o.transform().localRotation(), goal, s));
  });
}

Routine Actions::RotateTo(GameObject& object, Quat target, float duration) {
  Quat start = object.transform().rotation();
  return Linear(Ref<GameObject>(object), duration, false, [=](GameObject& o, float s) {
    o.transform().SetRotation(Slerp(start, target, s));
  });
}

Routine Actions::RotateBy(GameObject& object, Vec3 offset, float duration) {
  Quat start = object.transform().rotation();
  // The offset is added to the Euler angles, and then only the final orientation counts: a full
  // turn as offset ends where it began.
  Quat goal = Euler(EulerAngles(start) + offset);
  return Linear(Ref<GameObject>(object), duration, false,
                [=](GameObject& o, float s) { o.transform().SetRotation(Slerp(start, goal, s)); });
}

Routine Actions::RotateAlways(GameObject& object, Vec3 rotateDirection, float speed) {
  Ref<GameObject> target(object);
  for (;;) {
    if (!target) co_return;
    target->transform().Rotate(rotateDirection, speed * Time::deltaTime(), Space::Self);
    co_await NextFrame{};
  }
}

Routine Actions::DoShake(GameObject& object, float duration, float magnitude, float shakingSpeed) {
  Ref<GameObject> target(object);
  float elapsed = 0.0f;
  Vec3 p0 = object.transform().localPosition();
  // A random place in the noise, so that two shakes don't follow the same path.
  float r = Random::Range(-1000.0f, 1000.0f);
  while (elapsed < duration) {
    if (!target) co_return;
    elapsed += Time::deltaTime();
    float f = elapsed / duration;
    // shakingSpeed is the distance travelled through the noise over the whole shake, not per
    // second: a longer shake with the same value wobbles more slowly.
    float q = r + f * shakingSpeed;
    // Stretches a noise value of 0 to 1 into -1 to 1. The two samples run along different axes of
    // the noise, so x and y move independently.
    float nx = 2.0f * Noise::GetNoise(q, 0.0f, 0.0f) - 1.0f;
    float ny = 2.0f * Noise::GetNoise(0.0f, q, 0.0f) - 1.0f;
    // Full strength for the first half, then a straight fall to nothing: at 0.75 of the time it is
    // 0.5.
    float damper = 1.0f - Clamp01(2.0f * f - 1.0f);
    target->transform().SetLocalPosition(
        Vec3(nx * magnitude * damper, ny * magnitude * damper, p0.z));
    co_await NextFrame{};
  }
  if (!target) co_return;
  Vec3 cur = target->transform().localPosition();
  target->transform().SetLocalPosition(cur + (p0 - cur) * Clamp01(duration));
  co_await NextFrame{};
}

Routine Actions::Jump(Transform& node, Vec3 startPosition, Vec3 endPosition, float jumpDuration,
                      float jumpHeight) {
  Ref<GameObject> target(node.gameObject());
  float t = 0.0f;
  for (;;) {
    if (!target) co_return;
    t = Advance(t, Time::deltaTime(), jumpDuration);
    float s = Clamp01(t);
    // The arc is 0 at both ends and highest at half time. The raw t may pass 1 in the last step,
    // where the sine turns negative (about -0.31 at 1.1), so it is held at 0 to keep the landing
    // from dipping below the end point.
    float arc = std::max(0.0f, std::sin(kPi * t)) * jumpHeight;
    target->transform().SetLocalPosition(startPosition + (endPosition - startPosition) * s +
                                         Vec3(0.0f, arc, 0.0f));
    co_await NextFrame{};
    if (t >= 1.0f) co_return;
  }
}

Routine Actions::JumpTo(Transform& node, Vec3 startPosition, Vec3 endPosition, float jumpDuration,
                        float jumpHeight) {
  return Jump(node, startPosition, endPosition, jumpDuration, jumpHeight);
}

Routine Actions::Count(Text& text, int count, float duration) {
  // In double: a float holds whole numbers only up to 2^24, and INT_MAX rounds up past the range.
  return Linear(Ref<Text>(text), duration, false, [=](Text& x, float s) {
    // The cast cuts the fraction off, so 10 at 0.37 shows 3, and the full number appears only when
    // s is 1. Counting starts at 0, whatever the text showed before.
    x.SetText(std::to_string(static_cast<int64_t>(static_cast<double>(count) * s)));
  });
}
