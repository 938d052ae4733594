// The software mixer: voices playing clips, resampled by linear interpolation to 48 kHz stereo
// float, summed, scaled by the master volume and soft-limited. Pure code, so tests render frames
// into a buffer with no device.
//
// Threads: one thread renders (the device callback, or the main thread headless); the main thread
// changes voices with Apply once per frame. Both take one internal mutex, held by Apply only for
// a copy of a few fields, so the device thread never waits long.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio.h"

namespace eng {

class Mixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Gain changes, stops and restarts ramp over this many frames (5 ms), so they never click.
  static constexpr int kRampFrames = 240;

  // One voice's settings as the main thread sees them after a frame.
  struct VoiceUpdate {
    int voice = -1;
    float gain = 1.0f;  // volume, 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool start = false;  // (re)start `clip` at `startSeconds`
    AudioClipPtr clip;
    double startSeconds = 0.0;
    bool stop = false;  // fades out and stops
  };

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int CreateVoice();
  // Stops the voice (with its fade) and frees the id for reuse.
  void ReleaseVoice(int voice);
  void Apply(std::span<const VoiceUpdate> updates);
  void Apply(const VoiceUpdate& update) { Apply(std::span<const VoiceUpdate>(&update, 1)); }
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Overwrites `out` with `frames` interleaved stereo frames and advances every voice.
  void Render(float* out, int frames);

  // The mixer's own view of a voice (it may lag the game's by the device's buffer).
  bool VoicePlaying(int voice) const;
  double VoiceSeconds(int voice) const;
  int playingVoices() const;

  // Identity up to kLimitKnee, then bends smoothly toward ±1 (never reaches it).
  static float SoftLimit(float x);
  static constexpr float kLimitKnee = 0.9f;

  // The state of one voice (the render loop's business; public for its helpers).
  struct Voice {
    AudioClipPtr clip;
    uint64_t pos = 0;   // clip frames, 32.32 fixed point
    uint64_t step = 0;  // per output frame, 32.32 fixed point
    float gain = 0.0f;  // applied now; ramps toward target
    float target = 0.0f;
    float rampInc = 0.0f;
    int rampLeft = 0;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool playing = false;
    bool stopping = false;  // fading to silence, then stops
    bool used = false;
  };

 private:
  // Without a device nothing renders and tails never finish; beyond this many the oldest go.
  static constexpr size_t kMaxTails = 32;

  void AddTailLocked(const Voice& v);
  void StartLocked(Voice& v, const AudioClipPtr& clip, double startSeconds);
  void FadeOutLocked(Voice& v);
  static void UpdateStep(Voice& v);
  static void MixVoice(Voice& v, float* out, int frames);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<int> free_;
  std::vector<Voice> tails_;  // restarted voices' old sound, fading out
  float master_ = 1.0f;
};

}  // namespace eng
