// Audio cost. BM_Mix16Sources renders one second of 48 kHz stereo per iteration with 16 voices
// playing (mono float and stereo 16-bit clips, pitches around 1, so every voice resamples): its
// time per iteration is the mixer's CPU per second of audio (goal: at most 10 ms, 1 % of a core).
// BM_AudioSystemFrame is the main thread's share: one frame's clock advance and mixer hand-off for
// 16 playing sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/headless/runner.h"

using namespace eng;

namespace {

AudioClipPtr MonoClip(int frames) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = 0.1f * std::sin(0.03f * i);
  return AudioClip::FromFloat("mono", 1, 48000, std::move(s));
}

AudioClipPtr StereoClip(int frames) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    s[2 * static_cast<size_t>(i)] = static_cast<int16_t>(3000 * std::sin(0.02f * i));
    s[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(3000 * std::cos(0.02f * i));
  }
  return AudioClip::FromInt16("stereo", 2, 44100, std::move(s));
}

void BM_Mix16Sources(benchmark::State& state) {
  Mixer mixer;
  const AudioClipPtr mono = MonoClip(48000), stereo = StereoClip(44100);
  for (int i = 0; i < 16; ++i) {
    Mixer::VoiceUpdate u;
    u.voice = mixer.CreateVoice();
    u.gain = 0.5f;
    u.pitch = 0.8f + 0.03f * static_cast<float>(i);
    u.loop = true;
    u.start = true;
    u.clip = i % 2 ? stereo : mono;
    mixer.Apply(u);
  }
  constexpr int kBlock = 1024;  // the SDL device's callback size
  std::vector<float> out(kBlock * Mixer::kChannels);
  for (auto _ : state) {
    for (int done = 0; done < Mixer::kSampleRate; done += kBlock) {
      mixer.Render(out.data(), std::min(kBlock, Mixer::kSampleRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  if (mixer.playingVoices() != 16) state.SkipWithError("voices stopped");
  state.SetLabel("one iteration = 1 s of audio");
}
BENCHMARK(BM_Mix16Sources)->Unit(benchmark::kMillisecond);

void BM_AudioSystemFrame(benchmark::State& state) {
  HeadlessRunner runner(1, 1.0f / 60.0f);
  AudioSystem audio(runner.engine());
  const AudioClipPtr clip = MonoClip(48000);
  for (int i = 0; i < 16; ++i) {
    AudioSource& s = CreateObject("speaker").AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.Play();
  }
  runner.Step();  // so the frame's delta is set
  for (auto _ : state) audio.Render();
}
BENCHMARK(BM_AudioSystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
