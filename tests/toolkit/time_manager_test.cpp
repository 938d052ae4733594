// Slow motion: the slow hold, the real-time ease back and the physics step that goes with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/headless/runner.h"
#include "toolkit/time_manager.h"

using namespace eng;

namespace {

// Steps a headless engine through slow motion and compares the global time scale and fixed step
// with the expected values. The first test follows the hold and the ease frame by frame; the
// second checks that a manual slowdown stays until stopped and that a new one overrides a
// half-finished ease. Both read the outcome from the static Time functions, not from the manager.
constexpr float kFrame = 1.0f / 64.0f;
constexpr float kSlowStep = 0.05f * 0.02f;

struct TimeManagerTest : ::testing::Test {
  HeadlessRunner runner{1, kFrame};
  TimeManager& tm = CreateObject("Time").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, AutoOffHoldsSlowForPointTwoThenEasesLinearlyToOneOverPointFour) {
  tm.DoSlowmotion(true);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kSlowStep);

  const double start = Time::unscaledTime();
  float last = Time::timeScale();
  // One frame of the ease, the slack between the wait ending and the frame that sees it.
  const float slack = 0.95f * kFrame / 0.4f + 1e-4f;
  while (Time::unscaledTime() - start < 1.0) {
    runner.Step();
    const double elapsed = Time::unscaledTime() - start;
    const float scale = Time::timeScale();
    if (elapsed < 0.2) {
      ASSERT_FLOAT_EQ(scale, 0.05f) << elapsed;
      ASSERT_FLOAT_EQ(Time::fixedDeltaTime(), kSlowStep) << elapsed;
      continue;
    }
    // At 0.4 s this gives 0.05 + 0.95 * 0.5 = 0.525; the clamp keeps it at 1 from 0.6 s on.
    float linear = 0.05f + 0.95f * std::clamp(static_cast<float>(elapsed - 0.2) / 0.4f, 0.0f, 1.0f);
    EXPECT_NEAR(scale, linear, slack) << elapsed;
    EXPECT_GE(scale, last) << elapsed;
    // The fixed step is back at its default as soon as the hold ends, while the scale is still
    // climbing.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::kDefaultFixedDeltaTime) << elapsed;
    if (elapsed >= 0.6 + kFrame) {
      EXPECT_EQ(scale, 1.0f) << elapsed;
    }
    last = scale;
  }
  EXPECT_EQ(tm.runningRoutines(), 0u);
}

TEST_F(TimeManagerTest, ManualSlowMotionHoldsUntilStoppedAndANewSlowdownCancelsTheEase) {
  TimeManager& second = CreateObject("Time2").AddComponent<TimeManager>();
  EXPECT_EQ(TimeManager::Instance.get(), &tm);
  EXPECT_NE(TimeManager::Instance.get(), &second);

  tm.DoSlowmotion(false);
  // Longer than the 0.6 s an automatic release takes, so a hold that ended by itself would show.
  runner.Run(1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), kSlowStep);

  tm.StopSlowmotion();
  runner.Run(0.4);  // halfway through the ease
  EXPECT_GT(Time::timeScale(), 0.05f);
  EXPECT_LT(Time::timeScale(), 1.0f);

  // An ease left running would lift the scale above 0.05 within the next second.
  tm.DoSlowmotion(false);
  runner.Run(1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);

  tm.StopSlowmotion();
  runner.Run(0.7);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::kDefaultFixedDeltaTime);
}

}  // namespace
