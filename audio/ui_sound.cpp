/*
 * Swaps the sound and music icons to match a given state, doing nothing while no component or
 * image is set.
 */
#include "audio/ui_sound.h"

void UISound::UpdateSoundIcon(bool isSound) {
  UISound* u = Instance.get();
  if (!u || !u->soundImage) return;
  u->soundImage->sprite = isSound ? u->soundOnSprite : u->soundOffSprite;
}

void UISound::UpdateMusicIcon(bool isMusic) {
  UISound* u = Instance.get();
  if (!u || !u->musicImage) return;
  u->musicImage->sprite = isMusic ? u->musicOnSprite : u->musicOffSprite;
}
