// The audio frame module: owns the mixer and the backend, advances every playing AudioSource by the
// frame's unscaled time times its pitch, and hands the frame's changes to the mixer in one batch.
//
// Construct one to install it (it registers with the engine and unregisters when destroyed):
//   eng::AudioSystem audio(engine);                 // null backend: silent, time still advances
//   audio.OpenDevice(eng::OpenSdlAudio);            // a device, or one log line and the null one
//
// Real time, not game time: the device plays in real time whatever the time scale, so positions
// advance with the unscaled delta; a paused game or slow motion does not stretch a sound's end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/mixer.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace eng {

class AudioSystem final : public FrameModule {
 public:
  // Opens a device backend for `mixer`; nullptr with `error` filled when none is available.
  using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(Mixer&, std::string& error)>;

  explicit AudioSystem(Engine& engine = Engine::Get());
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The installed system, or nullptr.
  static AudioSystem* Get();

  // Tries `open`; when it fails, logs exactly one line and keeps sound running silently on the
  // null backend. Returns whether a device opened.
  bool OpenDevice(const DeviceOpener& open);
  // nullptr installs the null backend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  Mixer& mixer() { return mixer_; }
  AudioBackend& backend() { return *backend_; }
  size_t sourceCount() const { return sources_.size(); }

  // Runs after LateUpdate, so every change of the frame is in.
  void Render() override;

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

  Engine& engine_;
  Mixer mixer_;  // declared before the backend: a device must stop before the mixer goes
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;  // every source that has played; each leaves on destruction
  std::vector<Mixer::VoiceUpdate> updates_;
};

}  // namespace eng
