// The synthesised sounds are safe to play: below full scale, no DC, silent at both ends (no click),
// and the perfect steps rise.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "audio/sound_bank.h"

namespace {

// The fundamental of a one-note clip, from its rising zero crossings in the loud middle part.
double Pitch(const eng::AudioClip& c) {
  const auto& s = c.floatData();
  const size_t from = s.size() / 10, to = s.size() / 2;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0.0f && s[i] >= 0.0f;
  return crossings * static_cast<double>(c.frequency()) / static_cast<double>(to - from);
}

}  // namespace

TEST(SoundBank, EveryClipIsCleanAtTheEdgesAndBelowFullScale) {
  const SoundBank& bank = SoundBank::Get();
  ASSERT_EQ(bank.perfects.size(), 8u);
  for (const eng::AudioClipPtr& clip : bank.all()) {
    ASSERT_TRUE(clip);
    const auto& s = clip->floatData();
    ASSERT_GT(s.size(), 1000u) << clip->name();
    EXPECT_EQ(clip->channels(), 1);
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : s) {
      sum += v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.3f) << clip->name();
    EXPECT_LT(peak, 0.7f) << clip->name();
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-3) << clip->name();
    EXPECT_EQ(s.front(), 0.0f) << clip->name();
    EXPECT_EQ(s.back(), 0.0f) << clip->name();
    // The first and last half millisecond only ease in and out.
    for (size_t i = 0; i < 24; ++i) {
      EXPECT_LT(std::fabs(s[i]), 0.05f) << clip->name() << " start " << i;
      EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.05f) << clip->name() << " end " << i;
    }
  }
  // Loops: no DC, and the join from the last sample to the first is no bigger a step than the
  // clip takes anywhere else, so it never clicks.
  for (const eng::AudioClipPtr& loop : bank.loops()) {
    ASSERT_TRUE(loop);
    const auto& s = loop->floatData();
    float peak = 0.0f, step = 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
      sum += s[i];
      peak = std::max(peak, std::fabs(s[i]));
      if (i > 0) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    }
    EXPECT_GT(peak, 0.2f) << loop->name();
    EXPECT_LT(peak, 0.7f) << loop->name();
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-2) << loop->name();
    EXPECT_LE(std::fabs(s.front() - s.back()), step * 1.01f)
        << loop->name() << " clicks at the join";
  }
  for (size_t i = 1; i < bank.perfects.size(); ++i)
    EXPECT_GT(Pitch(*bank.perfects[i]), Pitch(*bank.perfects[i - 1]) * 1.04) << i;
  EXPECT_NEAR(Pitch(*bank.perfects[0]), 523.25, 15.0);
}

// A deferred clip knows its length before any sample is made, makes them once however many
// threads read at once, and a clip nobody reads is never made.
TEST(DeferredClip, LengthAtOnceSamplesOnceOnFirstRead) {
  std::atomic<int> made{0};
  auto make = [&made] {
    ++made;
    return std::vector<float>(1000, 0.25f);  // fitted to the frames given
  };
  const eng::AudioClipPtr clip = eng::AudioClip::Deferred("tone", 1, 48000, 1200, make);
  const eng::AudioClipPtr unread = eng::AudioClip::Deferred("unread", 1, 48000, 480, make);
  EXPECT_EQ(clip->samples(), 1200);
  EXPECT_FLOAT_EQ(unread->length(), 0.01f);
  EXPECT_EQ(made, 0);
  std::vector<std::thread> readers;
  std::atomic<int> sums{0};
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      float sum = 0.0f;
      for (float v : clip->floatData()) sum += v;
      sums += static_cast<int>(sum);
    });
  for (auto& t : readers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(sums, 4 * 250);
  EXPECT_EQ(clip->floatData().size(), 1200u);
  EXPECT_EQ(clip->Sample(999, 0), 0.25f);
  EXPECT_EQ(clip->Sample(1000, 0), 0.0f);
  clip->Prepare();
  EXPECT_EQ(made, 1);
}
