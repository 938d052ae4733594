// The simulator's frame costs in fixed memory: the summary of a long run of frames against the
// exact figures of the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "app/sim/frame_costs.h"

TEST(FrameCosts, SummaryMatchesTheExactFiguresWithinABucket) {
  std::mt19937 rng(7);
  // Mostly cheap frames, a slow tail, a few zero-cost ones and one very slow frame.
  std::lognormal_distribution<double> cheap(std::log(0.02), 0.3);
  std::uniform_real_distribution<double> slow(1.0, 40.0);
  std::vector<double> ms;
  for (int i = 0; i < 200000; ++i) ms.push_back(i % 50 == 0 ? slow(rng) : cheap(rng));
  ms.push_back(0.0);
  ms.push_back(2500.0);
  sim::FrameCosts costs;
  for (double v : ms) costs.Add(v);
  const sim::FrameCost c = costs.Summary();

  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  EXPECT_EQ(costs.count(), static_cast<int64_t>(n));
  EXPECT_NEAR(c.meanMs, std::accumulate(ms.begin(), ms.end(), 0.0) / n, 1e-9);
  EXPECT_DOUBLE_EQ(c.maxMs, 2500.0);
  EXPECT_NEAR(c.medianMs, ms[(n + 1) / 2 - 1], 0.011 * ms[(n + 1) / 2 - 1]);
  const double p99 = ms[static_cast<size_t>(std::ceil(0.99 * n)) - 1];
  EXPECT_NEAR(c.p99Ms, p99, 0.011 * p99);

  costs.Clear();
  EXPECT_EQ(costs.Summary().maxMs, 0.0);
  costs.Add(0.0);
  EXPECT_EQ(costs.Summary().medianMs, 0.0) << "a run of free frames reads as free";
}
