#include "app/sim/autopilot.h"

namespace sim {

void Autopilot::BeforeFrame(double) {
  (void)seed_;
  (void)input_;
}

}  // namespace sim
