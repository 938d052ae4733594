// One run of the simulator, as the program and the tests make it: scene 0 loaded, frames of the
// script's recorded lengths (then of 1/fps), the script's input or the autopilot before each
// frame, a timeline entry every simulated minute, and the report at the end. The preference store
// is whatever eng::Prefs has installed; writing the script's stored values is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/sim/report.h"
#include "app/sim/sim_options.h"

namespace sim {

class Session;

struct PlaySetup {
  uint64_t seed = 1;
  int fps = 60;
  int width = 540, height = 960;
  double seconds = 60.0;
  // Play the script's recorded frames to their end instead of for `seconds`.
  bool toTheEnd = false;
  std::vector<Command> commands;  // input and frames; seed, screen and pref lines are ignored
  bool autopilot = false;
  // Called before each frame with its length, once the input for it has been given.
  std::function<void(Session&, float frameSeconds)> beforeFrame;
  // Sees every press and release of the script's or the autopilot's finger.
  std::function<void(const eng::Vec2& position, bool down)> onPointer;
};

// Takes a parsed script's settings into `setup` (seed and screen, unless `options` gave them) and
// its stored values out, and the rest into setup.commands; `toTheEnd` when it holds recorded
// frames and no --seconds was given.
std::vector<PrefValue> TakeScript(std::vector<Command> script, const Options& options,
                                  PlaySetup& setup);

Report Play(const PlaySetup& setup);

// Writes the values to the installed store, all in one transaction.
void StorePrefs(const std::vector<PrefValue>& prefs);

}  // namespace sim
