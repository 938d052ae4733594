// What the score counts in the mine: every load sold at the selling point is one step. A new best
// is stored and reported at once; the first one of a run above the celebration threshold shows
// the celebration.
#pragma once

#include "platform/engine.h"

class SaleScore : public eng::Component {
 public:
  static constexpr float kCelebrationSeconds = 4.0f;

  void Start() override;
  // A sale is the moment the unsold gold drops: only a sale takes gold out of the counter.
  void Update() override;

 private:
  eng::Routine Celebrate();
  int lastUnsold_ = 0;
};
