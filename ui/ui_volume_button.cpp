/*
 * Steps a volume and shows it. Step works from the volume in use, not from a step of its own, so a
 * change made elsewhere is taken into account; with no sound manager the percentage goes straight
 * to the preferences. The label is read back from the sound manager after the change.
 */
#include "ui/ui_volume_button.h"

#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "ui/ui_button.h"

using namespace eng;

namespace {
int Percent(UIVolumeButton::Kind kind) {
  const float v = kind == UIVolumeButton::Kind::Music ? SoundManager::MusicVolume()
                                                      : SoundManager::EffectsVolume();
  // Rounded, since a float product just under a whole number would otherwise be cut one percent
  // short.
  return static_cast<int>(std::lround(v * 100.0f));
}
}  // namespace

int UIVolumeButton::NextStep(int percent) {
  // 100 and 70 give 50, 50 and 30 give 0, and 0 gives 100.
  if (percent > 50) return 50;
  if (percent > 0) return 0;
  return 100;
}

void UIVolumeButton::Step() {
  const int next = NextStep(Percent(kind));
  const std::string& key =
      kind == Kind::Music ? SoundManager::MUSIC_VOLUME : SoundManager::EFFECTS_VOLUME;
  if (SoundManager* s = SoundManager::Instance.get()) {
    const float v = static_cast<float>(next) / 100.0f;
    kind == Kind::Music ? s->SetMusicVolume(v) : s->SetEffectsVolume(v);
  } else {
    Prefs::SetInt(key, next);
  }
  UIButton::ClickSound();  // at the new effects volume
  Show();
}

void UIVolumeButton::Show() {
  if (value) value->SetText(std::to_string(Percent(kind)) + "%");
}
