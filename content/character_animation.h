// The miners' animation: idle, run, climb and dig clips as procedural poses, and the controller
// every character model of the game animates with.
//
// Parameters "Run", "Climbing", "Mine" (bool) and "RunSpeed", "MineSpeed", "ClimbSpeed" (float),
// states "Idle", "Run", "Climb", "Dig". Priority: Climbing, then Mine, then Run (with RunSpeed
// above 0.05), else Idle. The run, dig and climb clips play at RunSpeed, MineSpeed and ClimbSpeed
// times their speed (ClimbSpeed -1 plays the climb backwards). The dig clip strikes once per loop,
// sending AnimationEvents::kStrikeEvent to the model.
#pragma once

#include <memory>

#include "platform/animation.h"

namespace content {

inline constexpr float kDigClipLength = 1.0f;  // seconds: one strike per second at MineSpeed 1
inline constexpr float kDigStrikeTime = 0.6f;  // normalized time of the strike

// Built the first time a character model of this engine needs it; every model shares it.
std::shared_ptr<const eng::AnimatorController> CharacterController();

}  // namespace content
