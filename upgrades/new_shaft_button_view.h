// The new-shaft button on the deepest shaft: shows the next shaft's price with the look that
// matches the balance, follows every balance change, and buys the shaft when pressed.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
}
class ShaftView;

class NewShaftButtonView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> activeButton;    // shown when the next shaft is affordable
  eng::Ref<eng::GameObject> inactiveButton;  // the greyed look otherwise
  eng::Ref<eng::GameObject> notification;    // left as the scene sets it
  eng::Ref<eng::Text> text1;                 // the price, on each look
  eng::Ref<eng::Text> text2;
  eng::Ref<ShaftView> shaftView;  // the shaft carrying this button

  void OnEnable() override;
  void OnDisable() override;
  void OnPurchaseComplete(const std::string& id, bool success);
  void CheckToEnable();
  // The press handler.
  void AddNewShaft();

 private:
  eng::Connection purchase_;
};
