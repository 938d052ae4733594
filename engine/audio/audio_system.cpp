// The audio frame module and the AudioSource component's game-side clock.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/context.h"
#include "platform/log.h"

namespace eng {

namespace {
// Runs a playback clock for each registered source and passes its settings to the mixer. A source
// registers on its first Play, which gives it a mixer voice. Each Render then queues the voice
// updates, moves the clocks on, applies the updates in one batch and lets the backend run, so
// sound rendered there already has this frame's changes. The clock on the game side decides when
// playback ends, so timing does not depend on a device.
AudioSystem* g_system = nullptr;

// The group volumes, kept by the running engine.
struct GroupVolumes {
  float volume[AudioSource::kGroups] = {1.0f, 1.0f, 1.0f, 1.0f};
};
}  // namespace

void AudioSource::SetGroupVolume(int group, float volume) {
  if (group < 0 || group >= kGroups) return;
  EngineState<GroupVolumes>().volume[group] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::GroupVolume(int group) {
  if (group < 0 || group >= kGroups) return 1.0f;
  // Looks the state up without creating it; until a volume has been set, groups play at full
  // volume.
  const GroupVolumes* g = FindEngineState<GroupVolumes>();
  return g ? g->volume[group] : 1.0f;
}

// The system's view of a source's private playback state.
class AudioSourceAccess {
 public:
  static void Attach(AudioSource& s, int voice) {
    s.voice_ = voice;
    s.registered_ = true;
  }
  // Hands the voice back to the caller, as releasing it is the mixer's part.
  static int Detach(AudioSource& s) {
    const int v = s.voice_;
    s.voice_ = -1;
    s.registered_ = false;
    return v;
  }

  // Queues the source's settings for the mixer, then moves its clock on by `dt` real seconds.
  static void Advance(AudioSource& s, float dt, std::vector<Mixer::VoiceUpdate>& out) {
    if (s.playing_ && s.clip != s.playingClip_) s.Stop();  // a new clip ends the old playback
    if (s.voice_ >= 0 && (s.playing_ || s.stopPending_)) {
      Mixer::VoiceUpdate u;
      u.voice = s.voice_;
      u.gain = s.mute ? 0.0f : std::max(0.0f, s.volume) * AudioSource::GroupVolume(s.group);
      u.pitch = std::max(0.0f, s.pitch);
      u.loop = s.loop;
      u.paused = s.paused_;
      // Set after Play or SetTime; on other frames the update just refreshes the settings of a
      // running voice.
      u.start = s.seekPending_ && s.playing_;
      u.clip = s.playingClip_;
      // Read before dt is added below, so a new playback starts at its very beginning.
      u.startSeconds = s.time_;
      u.stop = s.stopPending_;
      out.push_back(std::move(u));
    }
    s.seekPending_ = false;
    s.stopPending_ = false;
    if (!s.playing_ || s.paused_ || !s.playingClip_) return;
    // Pitch scales the clock: at pitch 2 a 3 second clip ends after 1.5 seconds. A negative pitch
    // counts as 0 and holds the clock still.
    s.time_ += static_cast<double>(dt) * std::max(0.0f, s.pitch);
    const double length =
        static_cast<double>(s.playingClip_->samples()) / s.playingClip_->frequency();
    if (s.time_ < length) return;
    if (s.loop && length > 0.0) {
      // Keeps the overshoot so loops stay in time: 4.5 s in a 2 s clip becomes 0.5.
      s.time_ = std::fmod(s.time_, length);
    } else {
      // Ended on the game side; the mixer's voice plays out its last samples by itself.
      s.playing_ = false;
      s.time_ = 0.0;
    }
  }
};

// ---- AudioSystem -----------------------------------------------------------------------------

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
  GS_CHECK(g_system == nullptr, "only one AudioSystem at a time");
  g_system = this;
  engine_.AddModule(this);
}

AudioSystem::~AudioSystem() {
  backend_.reset();  // stops a device before anything it reads goes away
  // Sources may outlive the system; once detached, their destructors do not call back into it.
  for (AudioSource* s : sources_) AudioSourceAccess::Detach(*s);
  sources_.clear();
  if (Engine::Exists() && &Engine::Get() == &engine_) engine_.RemoveModule(this);
  if (g_system == this) g_system = nullptr;
}

AudioSystem* AudioSystem::Get() { return g_system; }

bool AudioSystem::OpenDevice(const DeviceOpener& open) {
  std::string error;
  std::unique_ptr<AudioBackend> device = open ? open(mixer_, error) : nullptr;
  if (!device) {
    Log("audio: no audio device (", error.empty() ? "none available" : error,
        "); sound is silent, playback timing goes on");
    SetBackend(nullptr);
    return false;
  }
  SetBackend(std::move(device));
  return true;
}

// Null selects the null backend, so Render has a backend to call in either case.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_.reset();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

// Stop does not undo this; the source keeps its voice for the next Play.
void AudioSystem::Register(AudioSource& source) {
  AudioSourceAccess::Attach(source, mixer_.CreateVoice());
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  const int voice = AudioSourceAccess::Detach(source);
  if (voice >= 0) mixer_.ReleaseVoice(voice);
  std::erase(sources_, &source);
}

void AudioSystem::Render() {
  const float dt = Time::unscaledDeltaTime();
  updates_.clear();
  for (AudioSource* s : sources_) AudioSourceAccess::Advance(*s, dt, updates_);
  if (!updates_.empty()) mixer_.Apply(updates_);
  backend_->Frame(mixer_, dt);
}

// ---- AudioSource -----------------------------------------------------------------------------

AudioSource::~AudioSource() {
  if (registered_)
    if (AudioSystem* s = AudioSystem::Get()) s->Unregister(*this);
}

void AudioSource::Play() {
  if (!clip || clip->samples() == 0) return;
  if (!enabled() || !gameObject().activeInHierarchy()) {
    Log("AudioSource on ", name(), ": Play on an inactive source is ignored");
    return;
  }
  playingClip_ = clip;
  time_ = 0.0;
  playing_ = true;
  paused_ = false;
  seekPending_ = true;
  // A Stop followed by Play within one frame reaches the mixer as a plain restart.
  stopPending_ = false;
  if (!registered_)
    if (AudioSystem* s = AudioSystem::Get()) s->Register(*this);
}

void AudioSource::Stop() {
  // Only a source still playing asks for a stop. One that ended by its clock leaves its voice to
  // finish the last samples.
  if (playing_) stopPending_ = true;
  playing_ = false;
  paused_ = false;
  seekPending_ = false;
  time_ = 0.0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::SetTime(float seconds) {
  if (!playing_ || !playingClip_) return;
  time_ =
      std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(playingClip_->length()));
  // Makes the next update restart the voice at the new time; without it only the game-side clock
  // would jump.
  seekPending_ = true;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
