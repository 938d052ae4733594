// The lift pop-up, opened at the surface's lift spot: the showcase model of the offered lift, its
// capacity gain and price. Buying closes it and has the camera rig show the new lift being put in.
#pragma once

#include "mine/lift_follower_view.h"
#include "platform/engine.h"
#include "upgrades/upgrade_screen.h"

namespace eng {
class Text;
}

class LiftUpgradePopUpView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> next, prev;
  eng::Ref<eng::Text> currentCapacityText, diffCapacityText;
  eng::Ref<eng::Text> price1, price2;
  int browseIndex = 0;
  int currentIndex = 0;
  int maxIndex = 0;
  eng::Ref<eng::GameObject> activeUpgradeButton, inactiveUpgradeButton;
  eng::Ref<eng::GameObject> holder;  // where the showcase model stands
  int price = 0;
  // Beside the figures: the shown lift's name ("LIFT 2") and the top-level note.
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::GameObject> maxLevelNote;
  eng::Ref<eng::GameObject> previewStage;  // switched on with the pop-up

  // Its name among the modal layers (ui/modal_layers.h) while it is up.
  static constexpr const char* kLayerName = "LiftUpgradePopUp";

  static bool IsShown();

  void OnEnable() override;
  void OnDisable() override;

  // Called when the player's miner walks into the lift spot.
  void Open();
  void Next();
  void Prev();
  void Upgrade();
  void Close();

 private:
  void RefreshFields();
  void RefreshButton();
  bool AtTop() const { return currentIndex >= maxIndex; }
  static eng::GameObject* Change(const eng::Prefab& prefab, eng::GameObject& point);
  eng::Ref<eng::GameObject> existed;  // the showcase model shown now
  upgrades::TemplateCapacities<LiftFollowerView> capacities_;
  eng::Connection wallet_;
};
