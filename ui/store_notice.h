// Tells the player what the preference store has to say about itself: progress that cannot be
// saved (a full disk) or a damaged saved game that was set aside at start. Each message shows once
// in the pop-up, when no other pop-up is up.
#pragma once

#include "platform/engine.h"

class StoreNotice : public eng::Component {
 public:
  static constexpr double kCheckEvery = 0.5;  // real seconds between looks at the store

  void Update() override;

 private:
  double nextCheck_ = 0.0;
};
