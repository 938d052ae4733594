// The modal layers: the pop-up (a dimming panel, the ordinary box with its badge, title, details
// and a row with the submit and the cancel button, and the revive box) on an overlay canvas above
// every other screen layer, and the busy overlay of purchases above that.
#pragma once

#include "platform/engine.h"

class PopUp;

namespace content {

// Sorting order of the pop-up's canvas: above the HUD and the upgrade pop-ups.
inline constexpr int kPopUpSortingOrder = 100;

// Puts the PopUp on `root` (a plain object that stays active) and its canvas under it.
PopUp& BuildPopUp(eng::GameObject& root);
// Puts the LoaderService on `root` with its overlay (hidden) under it.
void BuildLoader(eng::GameObject& root);

}  // namespace content
