// A coin counter that follows the wallet by itself wherever the scene places one (the upgrade
// pop-ups, the shop): it shows the whole balance after every wallet change and shakes when a
// purchase lacks coins.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
class Animator;
}  // namespace eng

class UIGameCurrencyBalance : public eng::Component {
 public:
  eng::Ref<eng::Text> currencyText;
  eng::Ref<eng::Animator> animator;  // with the trigger "notEnoughCurrency"

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Both show the balance in plain decimal.
  void UpdateCurrency();
  void ManualUpdateCurrency() { UpdateCurrency(); }
  void ShakeCurrency();

 private:
  eng::Connection changed_, notEnough_;
};
