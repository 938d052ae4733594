// What the frames cost, kept in a fixed amount of memory however long the run: a histogram of
// frame times in buckets 1% wide, from 0.1 microseconds to 100 seconds, and the exact count, sum
// and maximum. The median and the 99th percentile come back within a bucket's width.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

struct FrameCost {
  double meanMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
};

class FrameCosts {
 public:
  void Add(double ms);
  void Clear() { *this = FrameCosts(); }
  int64_t count() const { return count_; }
  FrameCost Summary() const;

 private:
  static constexpr double kLowestMs = 1e-4;
  static constexpr double kBucketRatio = 1.01;
  static constexpr int kBuckets = 2100;  // kLowestMs * 1.01^2100 is past 100 s
  static int BucketOf(double ms);
  static double ValueOf(int bucket);
  // The value below which the first `rank` frames (counted from 1) lie.
  double Ranked(int64_t rank) const;

  std::array<int64_t, kBuckets> buckets_{};
  int64_t count_ = 0;
  double sum_ = 0, max_ = 0;
};

}  // namespace sim
