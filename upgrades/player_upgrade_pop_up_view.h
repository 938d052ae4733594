// The axe and bag pop-up, opened at the surface's upgrade spot: two tabs, each showing the next
// levels of its item on a small preview rig, the item's current capacity and the gain, and the
// price; buying dresses the player's miner with the new item at once.
#pragma once

#include <array>

#include "mine/bag_view.h"
#include "mine/tool_view.h"
#include "platform/engine.h"
#include "upgrades/upgrade_screen.h"

namespace eng {
class Text;
}
class SkinUpdateView;

class PlayerUpgradePopUpView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> bagPoint, axePoint;  // the preview rig's pose on each tab
  eng::Ref<SkinUpdateView> rigPoint;             // the preview rig
  eng::Ref<eng::GameObject> axeInfo, bagInfo;    // the two tabs' panels
  eng::Ref<eng::Text> axeCurrentCapacityText, axeDiffCapacityText;
  eng::Ref<eng::Text> bagCurrentCapacityText, bagDiffCapacityText;
  // Element 0: the tab's selected look, element 1: its unselected look.
  std::array<eng::Ref<eng::GameObject>, 2> axeTabActiveInactive, bagTabActiveInactive;
  eng::Ref<eng::GameObject> next, prev;
  eng::Ref<eng::Text> price1, price2;
  int browseIndex = 0;
  int currentIndex = 0;
  int maxIndex = 0;
  int tabIndex = -1;  // 0 axe, 1 bag, -1 none
  eng::Ref<eng::GameObject> activeUpgradeButton, inactiveUpgradeButton;
  int price = 0;
  // Beside the figures: the offered level's name on each tab ("AXE 3"), and the note shown
  // instead of the upgrade button at the top level.
  eng::Ref<eng::Text> axeLevelText, bagLevelText;
  eng::Ref<eng::GameObject> maxLevelNote;
  // What the preview shows: switched on with the pop-up (it holds the rig and its camera).
  eng::Ref<eng::GameObject> previewStage;

  static constexpr float kRigTurnSeconds = 0.3f;

  // Whether the pop-up is up (the miner neither walks nor turns meanwhile).
  // Its name among the modal layers (ui/modal_layers.h) while it is up.
  static constexpr const char* kLayerName = "PlayerUpgradePopUp";

  static bool IsShown();

  void OnEnable() override;
  void OnDisable() override;

  // Called when the player's miner walks into the upgrade spot; always opens on the axe tab.
  void Open();
  // Handlers: the two tabs (0 axe, 1 bag), browsing, buying, closing.
  void SwitchTab(int tabIndex);
  void Next();
  void Prev();
  void Upgrade();
  void Close();

 private:
  void RefreshFields();
  void RefreshButton();
  bool AtTop() const { return currentIndex >= maxIndex; }
  upgrades::TemplateCapacities<ToolView> axeCapacities_;
  upgrades::TemplateCapacities<BagView> bagCapacities_;
  eng::Connection wallet_;
};
