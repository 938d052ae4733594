// A headless runner with the standard engine modules installed, for the simulator, e2e tests and
// benchmarks.
#pragma once

#include "engine/headless/runner.h"
#include "engine/modules/standard_modules.h"

namespace eng {

class GameRunner : public HeadlessRunner {
 public:
  explicit GameRunner(uint64_t seed = 1, float frameSeconds = 1.0f / 60.0f)
      : HeadlessRunner(seed, frameSeconds), modules_(engine()) {}
  StandardModules& modules() { return modules_; }

 private:
  StandardModules modules_;
};

}  // namespace eng
