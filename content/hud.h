// The screen: the floating joystick over the whole screen (a transparent catcher, the ring and
// the knob), the coin counter and the mined-but-unsold gold label of the game-play screen.
#pragma once

#include "platform/engine.h"

namespace eng {
class RectTransform;
}
class VirtualJoystick;
class UIController;

namespace content {

struct HudParts {
  VirtualJoystick* joystick = nullptr;
  UIController* ui = nullptr;
  eng::RectTransform* coinIcon = nullptr;  // the coin counter's icon, where sold coins land
};

// An overlay canvas on `root` (an object made with eng::CreateUIObject at the scene root), with
// the UIController on it.
HudParts BuildHud(eng::GameObject& root);

}  // namespace content
