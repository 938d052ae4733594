/*
 * Sorts each frame time into a logarithmic bucket beside exact totals; the summary then walks the
 * buckets upwards to find the ranked values.
 */
#include "app/sim/frame_costs.h"

#include <algorithm>
#include <cmath>

namespace sim {

int FrameCosts::BucketOf(double ms) {
  // Written as a negation so that NaN lands in bucket 0 too.
  if (!(ms > kLowestMs)) return 0;
  const double b = std::log(ms / kLowestMs) / std::log(kBucketRatio);
  return static_cast<int>(std::min(b, static_cast<double>(kBuckets - 1)));
}

double FrameCosts::ValueOf(int bucket) {
  // The middle of the bucket, on the log scale.
  return kLowestMs * std::pow(kBucketRatio, bucket + 0.5);
}

void FrameCosts::Add(double ms) {
  if (!(ms >= 0)) ms = 0;  // a clock that went backwards, or nothing measured
  ++buckets_[static_cast<size_t>(BucketOf(ms))];
  ++count_;
  sum_ += ms;
  max_ = std::max(max_, ms);
}

double FrameCosts::Ranked(int64_t rank) const {
  int64_t seen = 0;
  for (int b = 0; b < kBuckets; ++b) {
    seen += buckets_[static_cast<size_t>(b)];
    // The bucket's middle can lie above the largest time added, so the maximum caps it.
    if (seen >= rank) return std::min(ValueOf(b), max_);
  }
  return max_;
}

FrameCost FrameCosts::Summary() const {
  FrameCost c;
  if (count_ == 0) return c;
  c.meanMs = sum_ / static_cast<double>(count_);
  c.medianMs = Ranked((count_ + 1) / 2);
  // Rounded up to a whole rank: 150 frames give 148.5, so the 149th.
  c.p99Ms = Ranked(static_cast<int64_t>(std::ceil(0.99 * static_cast<double>(count_))));
  c.maxMs = max_;
  return c;
}

}  // namespace sim
