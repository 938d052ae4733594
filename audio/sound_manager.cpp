#include "audio/sound_manager.h"

#include <algorithm>

#include "audio/ui_sound.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "toolkit/object_pool.h"

using namespace eng;

void SoundManager::Awake() {
  if (!Instance) Instance = this;
  CheckSound();
}

void SoundManager::PlaySound(AudioSource* audio) {
  if (!isSound || !audio) return;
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
  PlaySound(perfects[static_cast<size_t>(index)]);
  ++index;
  if (index >= static_cast<int>(perfects.size())) index = static_cast<int>(perfects.size()) - 1;
}

void SoundManager::ToggleSound(const std::function<void(bool)>& isSoundOn) {
  isSound = !isSound;
  Prefs::SetInt(IS_SOUND, isSound ? 0 : 1);
  if (isSoundOn) isSoundOn(isSound);
  UISound::UpdateSoundIcon(isSound);
}

void SoundManager::CheckSound() {
  isSound = Prefs::GetInt(IS_SOUND) == 0;
  UISound::UpdateSoundIcon(isSound);
}

void SoundManager::ChangePitch(AudioSource* source, float pitch, float duration) {
  if (!source) return;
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
