// The coin counter of the game-play screen, in the short number form. The newest counter created
// is the one written to.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
}

class UIGamePlayCurrency : public eng::Component {
 public:
  static inline eng::Ref<UIGamePlayCurrency> Instance;
  eng::Ref<eng::Text> currencyText;

  void Awake() override;
  // Shows `balance` on the registered counter; nothing without one.
  static void UpdateCurrency(int balance);
};
