// Where the mixer's output goes: a device backend (engine/sdl) pulls it on the device's thread; the
// null backend has no device (headless runs, and the fallback when no device opens) and can keep
// what the frames would have played, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  virtual bool hasDevice() const { return false; }
  // Main thread, once per frame, after the frame's source changes reached the mixer.
  virtual void Frame(Mixer& /*mixer*/, float /*unscaledDt*/) {}
};

class NullAudioBackend final : public AudioBackend {
 public:
  // With `capture`, each frame renders its real duration of mixed sound into captured().
  explicit NullAudioBackend(bool capture = false) : capture_(capture) {}
  std::string_view name() const override { return "null"; }
  void Frame(Mixer& mixer, float unscaledDt) override;

  // Interleaved stereo at Mixer::kSampleRate.
  const std::vector<float>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  bool capture_;
  double owed_ = 0.0;  // fraction of a frame carried to the next game frame
  std::vector<float> captured_;
};

}  // namespace eng
