// The character-gift panel: a car drives the gift box in, the player opens it once, the car drives
// off and the box opens with a celebration.
#pragma once

#include "platform/engine.h"

namespace eng {
class Animator;
}
class ItemInfo;
class UICoinBurst;

class UICharacterGift : public eng::Component {
 public:
  static inline eng::Ref<UICharacterGift> Instance;

  eng::Ref<eng::GameObject> UIBackButton;
  eng::Ref<eng::GameObject> UIUseCoinButton;
  eng::Ref<eng::GameObject> UICharacterShowCase, UICharacterMeshParent;
  eng::Ref<eng::GameObject> UICar;
  eng::Ref<eng::GameObject> UIGiftBox;
  eng::Ref<eng::GameObject> UIGiftBoxHolder;
  eng::Ref<eng::Animator> UIGiftBoxAnimator;
  eng::Ref<UICoinBurst> particle;

  void OnEnable() override;
  void OnDisable() override;

  // Once per showing: a second press while the box opens does nothing.
  void OpenGiftBox();
  // Does nothing until the box has been opened.
  void Back();
  void ShowcaseCharacter() {}
  bool isToCloseNow() const { return isToClose; }
  bool finished() const { return isFinished; }

  eng::Routine ShowGiftBox();
  eng::Routine StartToOpen();

 private:
  bool isToClose = true;
  bool isFinished = false;
  // The catalogue item to select when the panel is left; nothing assigns it.
  ItemInfo* info = nullptr;
};
