// The mined-but-unsold gold counter shown on the game-play screen, and the short number format
// every amount in the mine is shown in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"

class CurrencyController : public eng::Component {
 public:
  // Gold lying in collection boxes and in the lift, in whole units; starts at 0 on every load.
  // 64 bits: the boxes fill without limit while nobody sells.
  int64_t totalGoldCollected = 0;

  void IncreaseGold(int amount);
  void DecreaseGold(int amount);
  void ResetGold();
  static std::string NumberFormat(int64_t money);

 private:
  void Show();
};
