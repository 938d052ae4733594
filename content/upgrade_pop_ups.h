// The three upgrade pop-ups (workers, axe and bag, lift) on their screen layer, each a paper box
// with a title ribbon, a coin counter, browse arrows and an upgrade button showing the price; the
// axe and bag pop-up and the lift pop-up show their item live in 3-D on a stage of their own,
// drawn by an overlay camera inside the box's preview frame. And the confetti over the screen.
#pragma once

#include "content/pop_up.h"
#include "platform/engine.h"

class UpgradeController;
class UIController;

namespace content {

// Sorting order of the upgrade pop-ups' canvases: above the HUD, under the modal pop-up (whose
// "upgraded" confirmation shows over them).
inline constexpr int kUpgradePopUpSortingOrder = 50;
// The preview cameras draw just above their pop-up's canvas; the confetti over every pop-up,
// the "upgraded" confirmation included, and under the busy overlay.
inline constexpr int kPreviewSortingOrder = kUpgradePopUpSortingOrder + 1;
inline constexpr int kConfettiSortingOrder = kPopUpSortingOrder + 5;

// Builds the three pop-ups (hidden) at the scene root and hands them to `upgrades`; the confetti
// goes to `ui`.
void BuildUpgradePopUps(UpgradeController& upgrades, UIController& ui);

}  // namespace content
