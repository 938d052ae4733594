// The SDL2 audio device: open, callback, close.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

namespace eng::sdl {

namespace {
// About 21 ms per callback: small enough for UI feedback, large enough not to starve.
constexpr int kDeviceFrames = 1024;
}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::Open(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio init failed: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  b->mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = kDeviceFrames;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants, the mixer keeps its format.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    error = std::string("SDL_OpenAudioDevice failed: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->device_ = dev;
  const char* driver = SDL_GetCurrentAudioDriver();
  b->name_ = std::string("sdl:") + (driver ? driver : "?");
  SDL_PauseAudioDevice(dev, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once the callback has finished for good
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<SdlAudioBackend*>(user);
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng::sdl
