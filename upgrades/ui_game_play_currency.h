// The coin counter of the game-play screen, in the short number form. The newest counter created
// is the one written to. Beside it, two counter labels the scene registers and nothing updates.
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

// The gem counter of the game-play screen: the newest one created.
class UIGameplayGemsCurrency : public eng::Component {
 public:
  static inline eng::Ref<UIGameplayGemsCurrency> Instance;
  eng::Ref<eng::Text> currencyText;
  void Awake() override { Instance = this; }
};

// The shop page's counter: the first one created.
class UIPurchasePageCurrency : public eng::Component {
 public:
  static inline eng::Ref<UIPurchasePageCurrency> Instance;
  eng::Ref<eng::Text> currencyText;
  void Awake() override {
    if (!Instance) Instance = this;
  }
};
