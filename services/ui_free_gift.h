// The free-gift panel: a gift box drops in, the player opens it, and a random amount from the gift
// list (20 coins) is credited with a celebration. A gift is given once per interval (see
// IncentiveService): while none is due the box stays shut and the panel counts down to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng
class UICoinBurst;

class UIFreeGift : public eng::Component {
 public:
  // Set while the panel is shown.
  static inline eng::Ref<UIFreeGift> Instance;

  eng::Ref<eng::GameObject> backButton;
  eng::Ref<eng::GameObject> tutorial;  // the pointing hint, off once the box is opened
  eng::Ref<eng::GameObject> UIGiftBox;
  eng::Ref<eng::GameObject> UIGiftBoxHolder;
  eng::Ref<eng::Text> UIGiftValue;
  eng::Ref<UICoinBurst> coinParticleSystem;
  eng::Ref<eng::Animator> UIGiftBoxAnimator;  // with the trigger "triggerToOpen"
  eng::Ref<eng::Animator> UIGiftValueAnimator;
  // Shown instead of the hint while no gift is due: the time left.
  eng::Ref<eng::Text> nextGiftText;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The gift box's button. Refused while no gift is due.
  void OpenGiftBox();
  // The back button's sound; leaving is the button's own navigation.
  void Back();
  bool isToCloseNow() const { return isToClose; }

  eng::Routine ShowGiftBox();
  eng::Routine StartToOpen();

 private:
  void ShowWaiting();
  bool isToClose = true;
  std::vector<int32_t> giftvalues{20, 20};
};
