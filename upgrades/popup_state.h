// Which upgrade pop-ups are open. The pop-ups set their flag while shown; the miner's walking
// and the back action read them. Until the pop-ups themselves are built, the three classes below
// stand in for them: they open nothing and report themselves closed.
#pragma once

#include "platform/engine.h"

class ShaftView;

struct PopUpState {
  static inline bool workerUpgradeShown = false;  // worker upgrade pop-up
  static inline bool playerUpgradeShown = false;  // axe and bag pop-up
  static inline bool liftUpgradeShown = false;    // lift pop-up

  // The miner neither walks nor turns while either of these is up.
  static bool AnyBlockingMovement() { return workerUpgradeShown || playerUpgradeShown; }
};

// The worker upgrade pop-up of a shaft.
class WorkerUpgradePopUp : public eng::Component {
 public:
  static bool IsShown() { return PopUpState::workerUpgradeShown; }
  void Open(ShaftView& /*shaftView*/) {}
};

// The axe and bag pop-up, opened at the surface's upgrade spot.
class PlayerUpgradePopUpView : public eng::Component {
 public:
  static bool IsShown() { return PopUpState::playerUpgradeShown; }
  void Open() {}
};

// The lift pop-up, opened at the lift's upgrade spot.
class LiftUpgradePopUpView : public eng::Component {
 public:
  static bool IsShown() { return PopUpState::liftUpgradeShown; }
  void Open() {}
};
