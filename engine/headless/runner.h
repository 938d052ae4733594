// Runs the engine without a window: fixed frames on a virtual clock, for tests, the simulator and
// benchmarks.
#pragma once

#include <cstdint>

#include "platform/engine.h"

namespace eng {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(uint64_t seed = 1, float frameSeconds = 1.0f / 60.0f)
      : engine_(EngineConfig{seed}), frameSeconds_(frameSeconds) {}

  Engine& engine() { return engine_; }
  float frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(float s) { frameSeconds_ = s; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(frameSeconds_);
  }
  // Steps until `seconds` of unscaled time have passed.
  void Run(double seconds) {
    double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) engine_.Frame(frameSeconds_);
  }

 private:
  Engine engine_;
  float frameSeconds_;
};

}  // namespace eng
