// The easing table: exact ends, smooth approach to the ends, known midpoints, and the in/out
// mirror.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween.h"

using namespace eng;

namespace {

// Samples EaseValue over the easing table and checks it against exact ends, hand-computed points,
// symmetry and range. Two tests walk the whole enum by casting indices from 0 to kEaseCount - 1,
// which relies on the enumerators being contiguous from zero. The other two use the family
// triples, so a new family is covered there once it has a row.
Ease EaseAt(int i) { return static_cast<Ease>(i); }

// The in/out/in-out triple of each family, Linear excluded.
struct Family {
  Ease in, out, inOut;
};
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndApproachesBothEnds) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = EaseAt(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    // Out-of-range input is clamped, so a tween never reads past its ends.
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // No jump at the ends: a formula off by a constant would show here (Circ is steepest).
    EXPECT_NEAR(EaseValue(e, 1e-5f), 0.0f, 0.01f);
    // The tolerance leaves room for a vertical tangent: InCirc is still about sqrt(2e-5) = 0.0045
    // short of 1 here.
    EXPECT_NEAR(EaseValue(e, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
}

TEST(Ease, KnownMidpoints) {
  // 0.3377 - 0.4254 = -0.0877: InBack is still below its start at half time, and OutBack is as far
  // above 1.
  const float backMid = 2.70158f * 0.125f - 1.70158f * 0.25f;  // c3 t^3 - c1 t^2 at 0.5
  // The in-out rows sit at the quarter points to cover both halves of the formula: 2 * 0.25^2 =
  // 0.125, and 1 - 0.125 = 0.875 on the other side.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, backMid},
      {Ease::OutBack, 0.5f, 1.0f - backMid},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(EaseName(f.inOut));
    EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(EaseName(f.in));
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      // For the Quad family at t = 0.2, the in curve at 0.8 is 0.64, so the out curve must be
      // 0.36.
      EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f) << t;
      EXPECT_NEAR(EaseValue(f.inOut, t), 1.0f - EaseValue(f.inOut, 1.0f - t), 1e-5f) << t;
    }
  }
}

TEST(Ease, OnlyBackAndElasticLeaveTheUnitRange) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = EaseAt(i);
    // Bounce is left out on purpose: it reverses direction on the way but stays between 0 and 1.
    const bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
                            e == Ease::InElastic || e == Ease::OutElastic ||
                            e == Ease::InOutElastic;
    // Starting from the unit range itself means these move only when a sample falls outside it.
    float lo = 0.0f, hi = 1.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
      lo = std::min(lo, EaseValue(e, t));
      hi = std::max(hi, EaseValue(e, t));
    }
    SCOPED_TRACE(EaseName(e));
    // Equality tests both directions: a Back or Elastic curve that stays inside fails just like
    // another curve that leaves. The 1e-4 margin absorbs rounding.
    EXPECT_EQ(overshoots, lo < -1e-4f || hi > 1.0f + 1e-4f);
  }
}
