// The mixer alone: summing with volume, resampling, looping, the limiter, click-free stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.h"

using namespace eng;

namespace {

AudioClipPtr Constant(float value, int frames, int rate = Mixer::kSampleRate) {
  return AudioClip::FromFloat("dc", 1, rate,
                              std::vector<float>(static_cast<size_t>(frames), value));
}

// Starts a fresh voice on `clip`.
int Start(Mixer& m, AudioClipPtr clip, float gain, float pitch = 1.0f, bool loop = false) {
  Mixer::VoiceUpdate u;
  u.voice = m.CreateVoice();
  u.gain = gain;
  u.pitch = pitch;
  u.loop = loop;
  u.start = true;
  u.clip = std::move(clip);
  m.Apply(u);
  return u.voice;
}

std::vector<float> Render(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
  m.Render(out.data(), frames);
  return out;
}

}  // namespace

TEST(Mixer, SumsVoicesScaledByTheirVolume) {
  Mixer m;
  Start(m, Constant(0.4f, 1000), 0.5f);
  // Stereo 16-bit, different on each side: mono spreads to both, stereo keeps its sides.
  std::vector<int16_t> lr;
  for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {8192, -16384});  // 0.25, -0.5
  Start(m, AudioClip::FromInt16("lr", 2, Mixer::kSampleRate, lr), 0.8f);
  std::vector<float> out = Render(m, 512);
  for (int i = 0; i < 512; ++i) {
    EXPECT_NEAR(out[2 * i], 0.4f * 0.5f + 0.25f * 0.8f, 1e-6f) << i;
    EXPECT_NEAR(out[2 * i + 1], 0.4f * 0.5f - 0.5f * 0.8f, 1e-6f) << i;
  }
  // With nothing playing the buffer is overwritten with silence.
  Mixer empty;
  for (float v : Render(empty, 64)) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, PitchAndSampleRateSetTheSpeed) {
  struct Case {
    int clipRate;
    int clipFrames;
    float pitch;
    int expectFrames;  // output frames until the voice ends
  };
  for (const Case& c : {Case{48000, 4800, 1.0f, 4800}, Case{48000, 4800, 2.0f, 2400},
                        Case{24000, 2400, 1.0f, 4800}, Case{48000, 4800, 0.5f, 9600}}) {
    Mixer m;
    int v = Start(m, Constant(0.5f, c.clipFrames, c.clipRate), 1.0f, c.pitch);
    Render(m, c.expectFrames - 1);
    EXPECT_TRUE(m.VoicePlaying(v)) << c.clipRate << " " << c.pitch;
    Render(m, 2);
    EXPECT_FALSE(m.VoicePlaying(v)) << c.clipRate << " " << c.pitch;
  }
}

TEST(Mixer, InterpolatesLinearlyBetweenSamples) {
  // A 24 kHz ramp played at 48 kHz: every other output frame falls halfway between two samples.
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<float>(i) / 200.0f);
  Mixer m;
  Start(m, AudioClip::FromFloat("ramp", 1, 24000, ramp), 1.0f);
  std::vector<float> out = Render(m, 150);
  for (int i = 0; i < 150; ++i) EXPECT_NEAR(out[2 * i], static_cast<float>(i) / 400.0f, 1e-6f);
}

TEST(Mixer, LoopingWrapsAndKeepsPlaying) {
  std::vector<float> saw{0.0f, 0.1f, 0.2f, 0.3f};
  Mixer m;
  int v = Start(m, AudioClip::FromFloat("saw", 1, Mixer::kSampleRate, saw), 1.0f, 1.0f, true);
  std::vector<float> out = Render(m, 10);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], saw[static_cast<size_t>(i % 4)]);
  EXPECT_TRUE(m.VoicePlaying(v));
}

TEST(Mixer, LimiterIsExactBelowTheKneeAndBendsSmoothlyUpToFullScale) {
  for (float x : {0.0f, 0.3f, -0.5f, Mixer::kLimitKnee}) EXPECT_EQ(Mixer::SoftLimit(x), x);
  float last = Mixer::kLimitKnee;
  for (float x : {0.901f, 0.95f, 1.0f, 1.2f}) {
    const float y = Mixer::SoftLimit(x);
    EXPECT_GT(y, last);
    EXPECT_LT(y, 1.0f);
    EXPECT_LT(y, x);
    EXPECT_EQ(Mixer::SoftLimit(-x), -y);
    last = y;
  }
  EXPECT_NEAR(Mixer::SoftLimit(0.901f), 0.901f, 1e-5f);  // no kink at the knee
  EXPECT_LE(Mixer::SoftLimit(1e6f), 1.0f);
  // Sixteen loud voices together stay inside full scale.
  Mixer m;
  for (int i = 0; i < 16; ++i) Start(m, Constant(0.8f, 1000), 1.0f);
  for (float v : Render(m, 256)) EXPECT_LE(std::fabs(v), 1.0f);
}

TEST(Mixer, StopsAndRestartsFadeInsteadOfJumping) {
  Mixer m;
  int v = Start(m, Constant(0.5f, 48000), 1.0f);
  Render(m, 100);
  Mixer::VoiceUpdate stop;
  stop.voice = v;
  stop.stop = true;
  m.Apply(stop);
  std::vector<float> out = Render(m, Mixer::kRampFrames + 10);
  float prev = 0.5f;
  for (int i = 0; i < Mixer::kRampFrames + 10; ++i) {
    EXPECT_LE(std::fabs(out[2 * i] - prev), 0.5f / Mixer::kRampFrames + 1e-6f) << i;
    prev = out[2 * i];
  }
  EXPECT_EQ(prev, 0.0f);
  EXPECT_FALSE(m.VoicePlaying(v));

  // A restart keeps the old sound for a moment as a fading tail, so the sum never jumps by more
  // than the new sound's own first sample.
  Mixer r;
  int w = Start(r, Constant(0.5f, 48000), 1.0f);
  Render(r, 100);
  Mixer::VoiceUpdate again;
  again.voice = w;
  again.start = true;
  again.clip = Constant(0.0f, 48000);
  r.Apply(again);
  EXPECT_EQ(r.playingVoices(), 2);
  out = Render(r, Mixer::kRampFrames + 1);
  EXPECT_GT(out[0], 0.49f);
  EXPECT_EQ(out[2 * Mixer::kRampFrames], 0.0f);
  EXPECT_EQ(r.playingVoices(), 1);
}
