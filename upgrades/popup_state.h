// Which upgrade pop-ups are open. Each pop-up sets its flag while it is shown; the miner's walking
// and the back action read them.
#pragma once

struct PopUpState {
  static inline bool workerUpgradeShown = false;  // worker upgrade pop-up
  static inline bool playerUpgradeShown = false;  // axe and bag pop-up
  static inline bool liftUpgradeShown = false;    // lift pop-up

  // The miner neither walks nor turns while any of these is up.
  static bool AnyBlockingMovement() {
    return workerUpgradeShown || playerUpgradeShown || liftUpgradeShown;
  }
};
