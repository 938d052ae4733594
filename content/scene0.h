// Scene 0, the mine: the locator with its ten controllers, the level (surface, lift, selling
// point, the starting shaft), the player's miner and gauge, the camera rig, the screen with the
// joystick and counters, the effect pool, the sound manager and the tutorial's first cycle.
#pragma once

namespace content {

void BuildScene0();

}  // namespace content
