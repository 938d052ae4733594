/*
 * Decides whether a sound may play and on which source, and keeps the switch and both volumes in
 * the preferences. Awake loads these settings before Start asks for music. Interface sounds
 * restart fixed sources, while mine sounds take an object from the pool and play by switching it
 * on. Pitch fades run on over later frames, through a routine or a tween.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "audio/ui_sound.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "toolkit/culling.h"
#include "toolkit/object_pool.h"

using namespace eng;

void SoundManager::Awake() {
  if (!Instance) Instance = this;
  CheckSound();
  AudioSource::SetGroupVolume(kMusicGroup, MusicVolume());
  AudioSource::SetGroupVolume(kEffectsGroup, EffectsVolume());
}

void SoundManager::Start() { PlayMusic(); }

void SoundManager::PlayAt(const Prefab& sound, const Vec3* at, float volume) {
  if (!isSound || !pool || !sound) return;
  if (at && !NearScreen(*at, 0.05f)) return;
  GameObject* o = pool->Pool(sound);
  if (!o) return;
  // Set before activation, which starts the sound, and on every use, since a reused object may
  // still carry its last volume.
  if (auto* s = o->GetComponent<Sound>())
    if (s->source) s->source->volume = volume;
  o->SetActive(true);
}

void SoundManager::PlayStrike(const Vec3& at, float volume) {
  if (strikeSounds.empty()) return;
  // With three strikes the picks run 0, 1, 2, 0; the counter advances even when PlayAt turns the
  // strike down.
  PlayAt(strikeSounds[nextStrike_++ % strikeSounds.size()], &at, volume);
}

void SoundManager::SetMotor(bool running) {
  if (running == motorRunning_ || !motor) return;
  motorRunning_ = running;
  if (!running) {
    motorWindDown_ = StartRoutine(IE_StopBG(motor));
    return;
  }
  // Otherwise the old fade would keep lowering the pitch and then stop the restarted motor.
  StopRoutine(motorWindDown_);  // a winding-down motor starts up again
  if (isSound) {
    motor->pitch = 1.0f;
    if (!motor->isPlaying()) motor->Play();
  }
}

void SoundManager::PlayMusic() {
  if (isSound && music && !music->isPlaying()) music->Play();
}

namespace {
float StoredVolume(const std::string& key) {
  const int percent = Prefs::HasKey(key) ? Prefs::GetInt(key) : 100;
  return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}
}  // namespace

float SoundManager::MusicVolume() { return StoredVolume(MUSIC_VOLUME); }
float SoundManager::EffectsVolume() { return StoredVolume(EFFECTS_VOLUME); }

void SoundManager::SetMusicVolume(float volume) {
  // Rounded to a whole percent: 0.256 is stored as 26, and reading it back gives the group 0.26.
  Prefs::SetInt(MUSIC_VOLUME, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
  AudioSource::SetGroupVolume(kMusicGroup, MusicVolume());
}

void SoundManager::SetEffectsVolume(float volume) {
  Prefs::SetInt(EFFECTS_VOLUME,
                static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)));
  AudioSource::SetGroupVolume(kEffectsGroup, EffectsVolume());
}

void SoundManager::PlaySound(AudioSource* audio) {
  if (!isSound || !audio) return;
  // An earlier fade may have left the source at another pitch, even 0.
  audio->pitch = 1.0f;
  audio->Play();
}

void SoundManager::PlaySound(AudioSource* audio, AudioClipPtr clip) {
  if (!isSound || !audio) return;
  audio->clip = std::move(clip);
  PlaySound(audio);
}

void SoundManager::PlayPerfectSound() {
  if (perfects.empty()) return;  // a scene without steps: nothing to climb
  // With eight steps index climbs from 0 to 7 and then holds 7, so it stays in range.
  PlaySound(perfects[static_cast<size_t>(index)]);
  ++index;
  if (index >= static_cast<int>(perfects.size())) index = static_cast<int>(perfects.size()) - 1;
}

void SoundManager::ToggleSound(const std::function<void(bool)>& isSoundOn) {
  isSound = !isSound;
  Prefs::SetInt(IS_SOUND, isSound ? 0 : 1);
  // The loops follow the switch: off silences them at once, on brings the music back.
  if (!isSound) {
    if (music) music->Stop();
    if (motor) motor->Stop();
  } else {
    PlayMusic();
    if (motorRunning_ && motor) motor->Play();
  }
  if (isSoundOn) isSoundOn(isSound);
  UISound::UpdateSoundIcon(isSound);
}

void SoundManager::CheckSound() {
  isSound = Prefs::GetInt(IS_SOUND) == 0;
  UISound::UpdateSoundIcon(isSound);
}

void SoundManager::ChangePitch(AudioSource* source, float pitch, float duration) {
  if (!source) return;
  // The tween outlives this call, so it holds a Ref, which turns empty if the source is destroyed.
  Ref<AudioSource> s = source;
  Tweens::Float([s] { return s ? s->pitch : 0.0f; },
                [s](float v) {
                  if (s) s->pitch = v;
                },
                pitch, duration, &source->gameObject());
}

void SoundManager::PoolAndPlay(const Prefab& soundObj, Transform* t) {
  if (!isSound || !pool) return;
  GameObject* o = pool->Pool(soundObj);
  if (!o) return;
  if (t) o->transform().SetPosition(t->position());
  o->SetActive(true);
}

void SoundManager::StopBG(AudioSource* s) {
  if (s) StartRoutine(IE_StopBG(s));
}

// With frames of 0.125 s, l grows by 0.25 and the pitch goes 0.75, 0.5, 0.25, 0; the fifth pass
// stops the source. The Ref is tested again after each wait, so losing the source ends the
// routine.
Routine SoundManager::IE_StopBG(Ref<AudioSource> s) {
  float l = 0.0f;
  while (s) {
    if (l >= 1.0f) {
      s->Stop();
      co_return;
    }
    l += 2.0f * Time::deltaTime();
    s->pitch = 1.0f - std::min(l, 1.0f);
    co_await NextFrame{};
  }
}

void SoundManager::HapticLight() { Haptics::Play(HapticType::LightImpact); }
void SoundManager::HapticMedium() { Haptics::Play(HapticType::MediumImpact); }
void SoundManager::HapticHeavy() { Haptics::Play(HapticType::HeavyImpact); }
void SoundManager::HapticFail() { Haptics::Play(HapticType::Failure); }
void SoundManager::HapticSuccess() { Haptics::Play(HapticType::Success); }
