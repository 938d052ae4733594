// The easing curves: the usual in / out / in-out families, clamped at both ends so that every
// tween starts and lands exactly.
#include <cmath>

#include "platform/tween.h"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;
// A larger overshoot for the in-out curve, whose halves are drawn at half height.
constexpr float kBackInOut = kBack * 1.525f;
// One sine period spans 3 units of 10t, which is 0.3 of the tween; the in-out version below spans
// 4.5 units of 20t, or 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

// Four arcs of the same parabola, with low points at 0, 0.75, 0.9375 and 0.984375. As n equals d *
// d, each arc reaches 1 where the next begins, and the last ends at 1. For t = 0.5 the second arc
// applies: t becomes about -0.045, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // NaN too
  if (t >= 1.0f) return 1.0f;
  // The time left. Out curves are the In curves mirrored, 1 - in(u), and the second halves of
  // in-out curves use u likewise.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      // The factor 2 makes both halves meet at 0.5; the cubic needs 4 and the quartic 8 for the
      // same reason.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InExpo:
      // Just above t = 0 this is about 2^-10, or 0.001, not 0; the early return supplies the exact
      // start.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
      // Each half keeps its root's argument from going negative: 4t² stays below 1 in the first,
      // and 4u² is at most 1 in the second.
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Goes below 0 before rising, to about -0.1 near t = 0.42, so callers must accept values
      // outside 0 to 1.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0f - ((kBack + 1.0f) * u * u * u - kBack * u * u);
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float x = 2.0f * t;
        return x * x * ((kBackInOut + 1.0f) * x - kBackInOut) / 2.0f;
      }
      float x = 2.0f * u;
      return 1.0f - x * x * ((kBackInOut + 1.0f) * x - kBackInOut) / 2.0f;
    }
    case Ease::InElastic:
      // Near t = 1 the sine's argument is -0.75 * kElastic, a quarter turn back, so the sine is -1
      // and the curve arrives at 1.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      // At t = 0.5 the power is 1 and the sine is -1, so both branches give 0.5 and the join is
      // smooth to the eye.
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticInOut)) /
                            2.0f
                      : std::exp2(-20.0f * t + 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f +
                            1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
      // 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the cases above, which then eases linearly.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's numeric value, so the names must stay in the enum's order.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",       "InSine",   "OutSine",   "InOutSine",  "InQuad",    "OutQuad",
      "InOutQuad",    "InCubic",  "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",
      "InOutQuart",   "InExpo",   "OutExpo",   "InOutExpo",  "InCirc",    "OutCirc",
      "InOutCirc",    "InBack",   "OutBack",   "InOutBack",  "InElastic", "OutElastic",
      "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace eng
