// The game-over screen: the win or the fail labels and buttons of the game that just ended.
#pragma once

#include "platform/engine.h"

class UIGameOver : public eng::Component {
 public:
  // The newest one created; the coin video asks whether one exists to say where it was offered.
  static inline eng::Ref<UIGameOver> Instance;

  eng::Ref<eng::GameObject> winLabel, winButton, failLabel, failButton, unlockScreenUI;

  void Awake() override { Instance = this; }
  // Shows what belongs to the result of the last game over.
  void OnEnable() override;
};
