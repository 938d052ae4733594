// Sound as the game sees it: clips of PCM samples held in memory and the AudioSource component that
// plays one clip with its own volume, pitch and looping.
//
// Threads: every call here belongs to the main thread. The engine's audio system (engine/audio)
// copies each playing source's settings to its mixer once per frame; a device backend mixes on its
// own thread from that copy, so nothing here ever waits for the device.
//
// Time: a source's playback position advances with the frame's unscaled (real) time times its
// pitch, with or without an audio device, so isPlaying() turns false when the clip has been heard
// to its end even in headless runs, slow motion or a paused game.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace eng {

// Immutable PCM audio: mono or stereo, float or 16-bit samples, interleaved by frame.
class AudioClip {
 public:
  enum class Format : uint8_t { Float32, Int16 };

  // Samples are interleaved (L R L R ... for stereo). channels must be 1 or 2, sampleRate > 0;
  // a trailing partial frame is dropped.
  static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels, int sampleRate,
                                                    std::vector<float> samples);
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels, int sampleRate,
                                                    std::vector<int16_t> samples);
  // A clip of `frames` frames whose float samples `make` computes when they are first read (a
  // sound synthesised in code): its length is known at once, and a run that plays nothing
  // aloud never computes it. `make` runs once, on whichever thread reads first (others wait);
  // what it returns is fitted to channels * frames samples.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int channels, int sampleRate,
                                                   int64_t frames,
                                                   std::function<std::vector<float>()> make);
  // Computes a deferred clip's samples now (a loading thread warming clips up); otherwise nothing.
  void Prepare() const;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }  // frames per second
  int64_t samples() const { return frames_; }    // frames (per channel)
  float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }
  Format format() const { return format_; }
  // The raw interleaved data; the one matching format() is filled, the other empty.
  const std::vector<float>& floatData() const {
    Prepare();
    return f32_;
  }
  const std::vector<int16_t>& int16Data() const { return i16_; }
  // One sample as a float in [-1, 1]; 0 outside the clip.
  float Sample(int64_t frame, int channel) const;

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 48000;
  int64_t frames_ = 0;
  Format format_ = Format::Float32;
  mutable std::vector<float> f32_;
  std::vector<int16_t> i16_;
  mutable std::function<std::vector<float>()> make_;  // deferred samples, until made
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{true};  // the samples are there to read
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Plays `clip`. Settings are plain fields read once per frame; Play/Stop/Pause take effect on the
// game side at once and are heard from the next audio buffer on.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1 (values above 1 amplify; the mixer limits the sum)
  float pitch = 1.0f;   // playback rate: 2 plays an octave up in half the time; below 0 reads as 0
  bool loop = false;
  bool playOnAwake = false;  // plays when the component is enabled
  bool mute = false;         // keeps playing (and advancing) silently
  // The mixer group the source belongs to (0 .. kGroups - 1); its volume multiplies the source's.
  int group = 0;
  static constexpr int kGroups = 4;
  // A group's volume, 0..1 (1 until set); heard from the next frame on. Out-of-range groups are
  // ignored (and read 1).
  static void SetGroupVolume(int group, float volume);
  static float GroupVolume(int group);

  ~AudioSource() override;

  // Starts `clip` from the beginning (restarts it when already playing). Ignored without a clip or
  // when the component is not active and enabled.
  void Play();
  void Stop();
  // Holds the position; UnPause() resumes, Play() starts over.
  void Pause();
  void UnPause();

  // True from Play() until Stop() or the end of a non-looping clip; false while paused.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  // Playback position in seconds of the clip. SetTime seeks a playing or paused source (clamped to
  // the clip) and is ignored on a stopped one.
  float time() const { return static_cast<float>(time_); }
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSourceAccess;
  AudioClipPtr playingClip_;  // the clip Play() started; a new `clip` stops playback
  double time_ = 0.0;
  int voice_ = -1;  // the mixer voice, allocated on first Play
  bool playing_ = false;
  bool paused_ = false;
  bool seekPending_ = false;  // the mixer must restart its voice at time_
  bool stopPending_ = false;
  bool registered_ = false;
};

}  // namespace eng
