/*
 * Hands playback to SoundManager, then polls: a source missing or silent at Update deactivates the
 * object.
 */
#include "audio/sound.h"

#include "audio/sound_manager.h"

void Sound::Awake() {
  if (!source) source = GetComponent<eng::AudioSource>();
}

void Sound::OnEnable() { SoundManager::PlaySound(source); }

void Sound::Update() {
  if (!source || !source->isPlaying()) gameObject().SetActive(false);
}
