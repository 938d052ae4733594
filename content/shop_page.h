// The shop page template ("Prefabs/UI/PurchasePage"): the miner's helmets and overalls on two
// carousels of cards, the coin counter, a coin-video countdown and the way back.
#pragma once

#include "platform/engine.h"

namespace content {

// Fills `root` (a fresh template root, which gets a rectangle that fills the page manager's
// canvas).
void BuildShopPage(eng::GameObject& root);

}  // namespace content
