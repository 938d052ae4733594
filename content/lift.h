// The lift: in scene 0 its turning base, the cage on its rope with four load pictures, the gold
// flight to the cart and the load gauge; and the upgraded lift bodies ("Prefabs/Lift/Lift<n>")
// and their showcase models ("Prefabs/Lift/Showcase/Lift<n>").
#pragma once

#include "platform/engine.h"

class LiftView;

namespace content {

// The lift on `root`, which must sit at world height 0 with unit scale: the cage's moves to a
// shaft use world heights and its moves to the surface local ones. The cage starts at the
// starting shaft's stop (world height `startY`); its rope hangs from `ropeTop`.
LiftView& BuildLift(eng::GameObject& root, float startY, eng::GameObject& ropeTop);

void BuildLiftBody(eng::GameObject& root, int level);
void BuildLiftShowcase(eng::GameObject& root, int level);

}  // namespace content
