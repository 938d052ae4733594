// The modal pop-up's layer: a dimming panel, the ordinary box (badge, title, details, a row with
// the submit and the cancel button) and the revive box, on an overlay canvas above every other
// screen layer.
#pragma once

#include "platform/engine.h"

class PopUp;

namespace content {

// Sorting order of the pop-up's canvas: above the HUD and the upgrade pop-ups.
inline constexpr int kPopUpSortingOrder = 100;

// Puts the PopUp on `root` (a plain object that stays active) and its canvas under it.
PopUp& BuildPopUp(eng::GameObject& root);

}  // namespace content
