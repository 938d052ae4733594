// The pooled short-lived effects, by the effect controller's index: 0 strike sparks, 1 gold
// burst, 2 point pop-up ("+5" over a digging miner or a box), 3 point pop-up for sold gold.
#pragma once

#include "platform/engine.h"

namespace content {

void BuildSparks(eng::GameObject& root);
void BuildGoldBurst(eng::GameObject& root);
void BuildPointPopUp(eng::GameObject& root);
void BuildSoldPopUp(eng::GameObject& root);

}  // namespace content
