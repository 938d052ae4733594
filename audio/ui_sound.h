// The sound button's icon: shows whether the global sound switch is on.
#pragma once

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/ui_graphic.h"

class UISound : public eng::Component {
 public:
  // The first one created; empty once its object is gone.
  static inline eng::Ref<UISound> Instance;

  const eng::Sprite* soundOnSprite = nullptr;
  const eng::Sprite* soundOffSprite = nullptr;
  eng::Ref<eng::Image> soundImage;
  eng::Ref<eng::Image> soundImage2;  // set in the scene; the code leaves it alone
  const eng::Sprite* musicOnSprite = nullptr;
  const eng::Sprite* musicOffSprite = nullptr;
  eng::Ref<eng::Image> musicImage;

  void Awake() override {
    if (!Instance) Instance = this;
  }

  // Nothing without a registered UISound.
  static void UpdateSoundIcon(bool isSound);
  static void UpdateMusicIcon(bool isMusic);
};
