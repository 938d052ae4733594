// AudioSource driven by game frames through the audio system: playing time, pitch, real-time
// clock, what reaches the mixer, and the silent fallback when no device opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/headless/runner.h"

using namespace eng;

namespace {

AudioClipPtr Tone(float seconds, int rate = Mixer::kSampleRate) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
  return AudioClip::FromFloat("tone", 1, rate, std::move(s));
}

class SourceTest : public ::testing::Test {
 protected:
  AudioSource& MakeSource(AudioClipPtr clip) {
    AudioSource& s = CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  // Frames stepped until the source stops playing (at most `limit`).
  int FramesUntilSilent(AudioSource& s, int limit = 1000) {
    int n = 0;
    while (s.isPlaying() && n < limit) {
      runner.Step();
      ++n;
    }
    return n;
  }
  HeadlessRunner runner{1, 0.01f};
  AudioSystem audio{runner.engine()};
};

}  // namespace

TEST_F(SourceTest, PlayingEndsWithTheClipAndPitchScalesTheTime) {
  struct Case {
    float pitch;
    int frames;  // of 10 ms for a 0.5 s clip
  };
  for (const Case& c : {Case{1.0f, 50}, Case{2.0f, 25}, Case{0.5f, 100}}) {
    AudioSource& s = MakeSource(Tone(0.5f));
    s.pitch = c.pitch;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(FramesUntilSilent(s), c.frames, 1) << "pitch " << c.pitch;
    EXPECT_EQ(s.time(), 0.0f);
  }
}

TEST_F(SourceTest, PlaysInRealTimeWhateverTheTimeScale) {
  AudioSource& s = MakeSource(Tone(0.2f));
  Time::SetTimeScale(0.0f);
  s.Play();
  EXPECT_NEAR(FramesUntilSilent(s), 20, 1);
  Time::SetTimeScale(1.0f);
}

TEST_F(SourceTest, LoopStopPauseAndClipChange) {
  AudioSource& s = MakeSource(Tone(0.1f));
  s.loop = true;
  s.Play();
  runner.Step(25);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.05f, 1e-3f);

  s.Pause();
  runner.Step(5);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_NEAR(s.time(), 0.05f, 1e-3f);
  s.UnPause();
  runner.Step();
  EXPECT_NEAR(s.time(), 0.06f, 1e-3f);

  s.clip = Tone(0.3f);  // a new clip ends the old playback
  runner.Step();
  EXPECT_FALSE(s.isPlaying());

  s.Play();
  s.gameObject().SetActive(false);  // switching the object off stops its sound
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // refused while inactive
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SourceTest, TheMixerHearsWhatTheGameClockPlays) {
  auto* capture = new NullAudioBackend(true);
  audio.SetBackend(std::unique_ptr<AudioBackend>(capture));
  AudioSource& s = MakeSource(Tone(0.25f));
  s.volume = 0.5f;
  s.pitch = 2.0f;
  s.Play();
  const int frames = FramesUntilSilent(s);
  runner.Step(5);
  // The last audible frame lies where the clip, sped up twice, ends: 0.125 s in.
  const std::vector<float>& out = capture->captured();
  size_t last = 0;
  float peak = 0.0f;
  for (size_t i = 0; i < out.size(); i += 2) {
    if (out[i] != 0.0f) last = i / 2;
    peak = std::max(peak, std::fabs(out[i]));
  }
  EXPECT_NEAR(static_cast<double>(last) / Mixer::kSampleRate, 0.125, 0.002);
  EXPECT_NEAR(frames * 0.01, 0.125, 0.011);
  EXPECT_NEAR(peak, 0.25f, 0.01f);

  // Destroying a playing source frees its voice; the mixer goes quiet.
  s.Play();
  runner.Step();
  Destroy(s.gameObject());
  runner.Step(3);
  EXPECT_EQ(audio.mixer().playingVoices(), 0);
  EXPECT_EQ(audio.sourceCount(), 0u);
}

TEST_F(SourceTest, NoDeviceFallsBackToSilenceWithOneLogLine) {
  Log("-- fallback test --");
  SetLogToStderr(false);
  const bool opened = audio.OpenDevice([](Mixer&, std::string& error) {
    error = "no such device";
    return std::unique_ptr<AudioBackend>();
  });
  EXPECT_FALSE(opened);
  EXPECT_EQ(audio.backend().name(), "null");
  EXPECT_FALSE(audio.backend().hasDevice());
  AudioSource& s = MakeSource(Tone(0.1f));
  for (int i = 0; i < 3; ++i) {
    s.Play();
    EXPECT_NEAR(FramesUntilSilent(s), 10, 1);
  }
  SetLogToStderr(true);
  std::string log = RecentLog(200);
  log = log.substr(log.rfind("-- fallback test --"));
  size_t count = 0;
  for (size_t at = log.find("no audio device"); at != std::string::npos;
       at = log.find("no audio device", at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
  EXPECT_NE(log.find("no such device"), std::string::npos);
}

// A group's volume scales every source in it, and only those: music and effects apart.
TEST_F(SourceTest, GroupVolumeScalesItsSourcesOnly) {
  auto* capture = new NullAudioBackend(true);
  audio.SetBackend(std::unique_ptr<AudioBackend>(capture));
  auto peakOf = [&](int group, float groupVolume) {
    AudioSource::SetGroupVolume(group, groupVolume);
    AudioSource& s = MakeSource(Tone(0.05f));
    s.group = group;
    s.volume = 0.5f;
    s.Play();
    const size_t from = capture->captured().size();
    FramesUntilSilent(s);
    runner.Step(3);
    float peak = 0.0f;
    const std::vector<float>& out = capture->captured();
    for (size_t i = from; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
    return peak;
  };
  EXPECT_NEAR(peakOf(1, 0.5f), 0.125f, 0.01f);
  EXPECT_NEAR(peakOf(0, 1.0f), 0.25f, 0.01f) << "another group keeps its volume";
  EXPECT_NEAR(peakOf(1, 0.0f), 0.0f, 1e-6f);
  AudioSource::SetGroupVolume(1, 1.0f);
  EXPECT_EQ(AudioSource::GroupVolume(9), 1.0f);
}
