// The shop page: two carousels of shop cards, one per slot. A card that settles in the middle and
// is owned becomes the slot's selection; a purchase the coins cannot cover opens the coin offer
// and shakes the coin counter.
#pragma once

#include "platform/engine.h"
#include "platform/tween.h"

namespace eng {
class Animator;
class Canvas;
class Text;
}  // namespace eng
class ItemInfo;
class ScrollSnapLayoutGroup;

class UIPurchase : public eng::Component {
 public:
  // The first page created; empty once it is gone. Play is refused while it exists.
  static inline eng::Ref<UIPurchase> Instance;
  static constexpr float kShake = 9.0f;
  static constexpr float kShakeStep = 0.1f;

  eng::Ref<eng::Canvas> canvas;  // the scene's; the code leaves it alone
  eng::Ref<eng::Text> currency;  // written by its coin counter
  eng::Ref<eng::Animator> notEnoughVCAnim;
  eng::Ref<eng::GameObject> coinRoot;  // shaken when the coins are short
  eng::Ref<ScrollSnapLayoutGroup> playerGroup, stickGroup;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;

  // The page's side of the hide handshake: gone at once.
  void OnUIDisabling(const eng::MessageCallback& isFinished);
  // The coin offer, and the counter's shake from wherever it is now.
  void NotEnoughVC();

 private:
  void SetPositions(ScrollSnapLayoutGroup* group);
  void OnSelectItem(ItemInfo& info, bool notEnoughCurrency);
  static void SelectIfOwned(eng::GameObject& card);

  int shakeStateHash = 0;
  eng::Sequence notEnoughCurrencySequence;
  eng::Connection selectItem_, playerSelect_, stickSelect_;
};
