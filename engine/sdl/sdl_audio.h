// The SDL2 audio device backend: opens the default output device for 48 kHz stereo float and mixes
// in SDL's audio callback.
//
// Threads: the game changes sources on the main thread, and the audio system hands those changes to
// the mixer once per frame under the mixer's lock; the callback only renders (under the same lock,
// held by the main thread just long enough to copy a few fields per voice). Nothing else runs on
// the device thread.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng::sdl {

class SdlAudioBackend final : public AudioBackend {
 public:
  // The opened and running device, or nullptr with `error` set (nothing is logged).
  static std::unique_ptr<AudioBackend> Open(Mixer& mixer, std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string_view name() const override { return name_; }
  bool hasDevice() const override { return true; }

 private:
  SdlAudioBackend() = default;
  static void Callback(void* user, unsigned char* stream, int bytes);

  Mixer* mixer_ = nullptr;
  unsigned device_ = 0;
  std::string name_;
};

}  // namespace eng::sdl

namespace eng {
// For AudioSystem::OpenDevice.
inline std::unique_ptr<AudioBackend> OpenSdlAudio(Mixer& mixer, std::string& error) {
  return sdl::SdlAudioBackend::Open(mixer, error);
}
}  // namespace eng
