// The worker upgrade pop-up of a shaft: browse the levels above the shaft's own, see what the
// browsed one adds to each ability against the current level, and buy it outright (skipping the
// levels between costs only the browsed level's price).
#pragma once

#include "mine/worker_ability_info_view.h"
#include "platform/engine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class ShaftView;

// One row of the pop-up: one ability's current value and its gain.
class WorkerUpgradeOptionView : public eng::Component {
 public:
  std::string key;  // the row's name; the code does not read it
  int value = 0;    // not read either
  eng::Ref<eng::Text> currentValueText;
  eng::Ref<eng::Text> upgradeValueText;
  // The gain's badge, coloured by what the gain is: something, nothing, or the top level.
  eng::Ref<eng::Image> upgradeValueBadge;
  eng::Color gainColor{1.0f}, noGainColor{1.0f}, maxColor{1.0f};
};

class WorkerUpgradePopUp : public eng::Component {
 public:
  eng::Ref<ShaftView> shaftView;  // set by Open
  eng::Ref<WorkerUpgradeOptionView> miners, walkingSpeed, miningSpeed, capacity;
  eng::Ref<eng::GameObject> next, prev;
  eng::Ref<eng::Text> levelUpText;
  eng::Ref<eng::Text> priceText;  // not written
  int browseAbilityIndex = 0;
  int currentAbilityIndex = 0;
  int maxAbilityIndex = 0;
  eng::Ref<eng::GameObject> disabledUpgradeButton, enabledUpgradeButton;
  eng::Ref<eng::Text> price1, price2;
  WorkerAbilityInfoView browsedAbilityView{};
  // Shown instead of the upgrade button at the top level, and the level line's backing, hidden
  // with levelUpText.
  eng::Ref<eng::GameObject> maxLevelNote;
  eng::Ref<eng::GameObject> levelUpLine;
  eng::Ref<eng::Text> shaftText;  // which shaft the pop-up is for

  // Whether a worker pop-up is up (the miner neither walks nor turns meanwhile).
  // Its name among the modal layers (ui/modal_layers.h) while it is up.
  static constexpr const char* kLayerName = "WorkerUpgradePopUp";

  static bool IsShown();

  void OnEnable() override;
  void OnDisable() override;

  // Called by the shaft's board: shows the pop-up offering the level above the shaft's.
  void Open(ShaftView& shaftView);
  // Button handlers.
  void Next();
  void Prev();
  void Upgrade();
  void Close();
  void GetCurrentStatus() {}

 private:
  void ReadLevels();
  void RefreshFields();
  void RefreshButton();
  bool AtTop() const { return currentAbilityIndex >= maxAbilityIndex; }
  eng::Connection wallet_;
};
