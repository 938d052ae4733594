// Starts the game from the menu with the player's first touch: put beside the joystick on its
// touch area, it hears the same press (so the miner walks at once), and a keyboard player's first
// held direction does the same. Play refuses by itself outside the menu.
#pragma once

#include "platform/engine.h"
#include "platform/ui_events.h"

class UITapToPlay : public eng::Component, public eng::IPointerDownHandler {
 public:
  void OnPointerDown(eng::PointerEventData& e) override;
  void Update() override;

 private:
  static bool MenuShown();
};
