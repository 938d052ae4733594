// A player that plays by itself through the same input a person uses: it holds and releases the
// joystick and taps the buttons the report lists, and reads only what the screen and the report
// show. Deterministic for a seed.
#pragma once

#include <cstdint>

#include "app/sim/scripted_input.h"

namespace sim {

class Autopilot {
 public:
  Autopilot(ScriptedInput& input, uint64_t seed) : input_(input), seed_(seed) {}
  // Call before each frame, before the input's own BeforeFrame.
  void BeforeFrame(double gameSeconds);

 private:
  ScriptedInput& input_;
  uint64_t seed_;
};

}  // namespace sim
