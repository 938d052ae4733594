// The buttons a player can press right now, as the simulator's report lists them: where each one
// is on the screen, in the fractions a script's `tap` takes, and what its labels say.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace sim {

struct ScreenButton {
  std::string name;                 // the Button's object
  std::string path;                 // its objects from the scene root, joined by '/'
  std::vector<std::string> labels;  // the non-empty texts on it and below it, in tree order
  eng::Vec2 center{0.0f};           // fractions of the screen's width and height, from top-left
  eng::Vec2 size{0.0f};             // fractions of the screen's width and height
};

// Every Button that is active, interactable, visible (a rectangle of some size whose graphic is
// not faded out) and answers a tap at its centre: the topmost element there is the button's own
// or one below it, so a button under a modal dimmer, another button or a panel is left out. In
// scene order.
std::vector<ScreenButton> ClickableButtons();

// The first button with a label equal to `label`, or nullptr.
const ScreenButton* FindButton(const std::vector<ScreenButton>& buttons, const std::string& label);

}  // namespace sim
