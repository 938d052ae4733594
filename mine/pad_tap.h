// A game controller's buttons on the screen: "A" taps what is at hand, the modal pop-up's main
// button while it is up (an upgrade pop-up's UPGRADE), otherwise the board button nearest the
// miner on the screen; "B" cancels the pop-up (closes an upgrade pop-up). The stick itself steers
// through the joystick (VirtualJoystick).
#pragma once

#include "platform/engine.h"

namespace eng {
class Button;
}

class PadTap : public eng::Component {
 public:
  eng::Ref<eng::GameObject> boards;  // the screen UI holding the boards' buttons

  void Update() override;
  // The interactable button under `boards` whose centre is nearest `screen`, or nullptr.
  eng::Button* NearestButton(const eng::Vec2& screen) const;

 private:
  // The shown upgrade pop-up's active button of that name, or nullptr (none is up).
  static eng::Button* UpgradePopUpButton(const char* name);
  // Presses and releases the pointer over the button's centre, as a finger would.
  static void Tap(eng::Button& button);
};
