/*
 * Runs both tabs through one set of level and price fields: the tab picks a Slot, and ids,
 * template paths and the prefs key are built from it. Control goes from Open to SwitchTab, which
 * reloads the levels from the saved selection, and on to RefreshFields, which draws the figures
 * and swaps the model on the preview rig. Upgrade stores the new item first and then runs the same
 * path again, so the pop-up stays open and offers the following level.
 */
#include "upgrades/player_upgrade_pop_up_view.h"

#include <string>

#include "core/cmath.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "ui/pop_up.h"
#include "upgrades/popup_state.h"
#include "upgrades/skin_update_view.h"
#include "upgrades/ui_game_play_currency.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;
using upgrades::SetText;

namespace {
struct Slot {
  const char* key;     // the selection key and the id's prefix
  const char* folder;  // where its templates are
  const char* name;    // as the tab's label shows it
};
const Slot kAxe{Keys::Axe, "Prefabs/Axe/", "AXE"};
const Slot kBag{Keys::Bag, "Prefabs/Bags/", "BAG"};

// The same id serves as the store's item, the saved selection and the last part of the template
// path, so the three must keep matching.
std::string Id(const Slot& s, int level) { return s.key + std::to_string(level); }
}  // namespace

bool PlayerUpgradePopUpView::IsShown() { return PopUpState::playerUpgradeShown; }

void PlayerUpgradePopUpView::OnEnable() {
  wallet_ = upgrades::PopUpShown(*this, PopUpState::playerUpgradeShown, kLayerName, previewStage,
                                 CallOn(*this, &PlayerUpgradePopUpView::RefreshButton));
}

void PlayerUpgradePopUpView::OnDisable() {
  upgrades::PopUpHidden(*this, PopUpState::playerUpgradeShown, previewStage, wallet_);
}

void PlayerUpgradePopUpView::Open() {
  // Showing the pop-up shows the stage, whose rig dresses itself with the saved items first.
  gameObject().SetActive(true);
  upgrades::ShowTargetIndicators(false);
  // Clearing the tab gets SwitchTab past its early return when the axe tab was also the last one
  // used.
  tabIndex = -1;
  SwitchTab(0);
}

void PlayerUpgradePopUpView::SwitchTab(int t) {
  if (t == tabIndex) return;
  tabIndex = t;
  const bool bag = t != 0;
  upgrades::SetShown(axeInfo, false);
  upgrades::SetShown(bagInfo, false);
  for (auto* looks : {&axeTabActiveInactive, &bagTabActiveInactive})
    for (auto& look : *looks) upgrades::SetShown(look, false);
  upgrades::SetShown((bag ? bagTabActiveInactive : axeTabActiveInactive)[0], true);
  // The tab not chosen gets its unselected look, element 1; all four looks were hidden just above,
  // so exactly one per tab is switched on.
  upgrades::SetShown((bag ? axeTabActiveInactive : bagTabActiveInactive)[1], true);
  const Ref<GameObject>& pose = bag ? bagPoint : axePoint;
  if (rigPoint && pose) {
    Transform& rig = rigPoint->transform();
    // Ends a turn still running from a quick tab change, which would otherwise pull the rig toward
    // the other pose.
    Tweens::Kill(rig.gameObject());
    Tweens::MoveLocal(rig, pose->transform().localPosition(), kRigTurnSeconds);
    Tweens::RotateLocal(rig, pose->transform().localRotation(), kRigTurnSeconds);
  }
  upgrades::SetShown(bag ? bagInfo : axeInfo, true);
  const Slot& slot = bag ? kBag : kAxe;
  const int level = upgrades::ItemLevel(Keys::ItemInUse(slot.key));
  UpgradeController* up = mine::Upgrades();
  // Browsing starts one above the owned level and Prev never goes below that: with level 2 owned
  // and a maximum of 4, the offers are 3 and 4.
  browseIndex = level + 1;
  currentIndex = level;
  maxIndex = up ? (bag ? up->maxBagNumber : up->maxAxeNumber) : level;
  RefreshFields();
}

void PlayerUpgradePopUpView::RefreshFields() {
  const bool bag = tabIndex != 0;
  const Slot& slot = bag ? kBag : kAxe;
  auto capacityOf = [&](int level) {
    const std::string path = slot.folder + Id(slot, level);
    // Axe and bag capacities come from different component types, hence one lookup for each.
    return bag ? bagCapacities_.Get(path) : axeCapacities_.Get(path);
  };
  const Ref<Text>& currentText = bag ? bagCurrentCapacityText : axeCurrentCapacityText;
  const Ref<Text>& diffText = bag ? bagDiffCapacityText : axeDiffCapacityText;
  const float current = capacityOf(currentIndex);
  SetText(currentText, FloatText(current));
  // The rig shows the offered item (the owned one at the top) in place of what it had.
  const int shown = AtTop() ? currentIndex : browseIndex;
  if (!AtTop()) {
    price = StoreManager::GetPrice(Id(slot, browseIndex));
    SetText(price1, std::to_string(price));
    SetText(price2, std::to_string(price));
    SetText(diffText, "+" + FloatText(capacityOf(browseIndex) - current));
  } else {
    SetText(diffText, "MAX");
  }
  RefreshButton();
  SetText(bag ? bagLevelText : axeLevelText, std::string(slot.name) + " " + std::to_string(shown));
  upgrades::SetShown(maxLevelNote, AtTop());
  if (SkinUpdateView* rig = rigPoint.get()) {
    // A reference into the rig's own field, so that the next refresh finds this model and removes
    // it instead of hanging a second one beside it. The other tab's item stays on the rig as last
    // shown.
    Ref<GameObject>& existed = bag ? rig->existedBag : rig->existedAxe;
    const Ref<GameObject>& holder = bag ? rig->bagHolderPoint : rig->axeHolderPoint;
    upgrades::Remove(existed);
    if (holder)
      existed = SkinUpdateView::Change(Resources::Load(slot.folder + Id(slot, shown)), *holder);
  }
  upgrades::ShowArrows(next, prev, browseIndex, currentIndex, maxIndex);
}

void PlayerUpgradePopUpView::RefreshButton() {
  // Until a tab is chosen there is no price to offer, so the button is not offered either.
  upgrades::ShowBuyButton(activeUpgradeButton, inactiveUpgradeButton, !AtTop() && tabIndex >= 0,
                          price);
}

void PlayerUpgradePopUpView::Next() {
  if (browseIndex < maxIndex) ++browseIndex;
  RefreshFields();
}

void PlayerUpgradePopUpView::Prev() {
  if (currentIndex + 1 < browseIndex) --browseIndex;
  RefreshFields();
}

void PlayerUpgradePopUpView::Upgrade() {
  const int t = tabIndex;
  if (t < 0 || AtTop() || upgrades::CoinBalance() < price) return;
  const Slot& slot = t != 0 ? kBag : kAxe;
  const std::string id = Id(slot, browseIndex);
  StoreManager::Buy(id);
  // Has to come before SwitchTab and ApplySavedItems below, since both work from the saved
  // selection.
  Prefs::SetString(slot.key, id);
  if (PopUp* p = PopUp::Instance.get())
    p->Open(
        "", t != 0 ? "Bag upgraded!" : "Axe upgraded!", "Ok", "", false, [](bool) {}, [](bool) {});
  // Forces the current tab to reload. After buying level 3 with 2 owned, currentIndex becomes 3
  // and browseIndex 4, or the top-level note appears if 3 is the maximum.
  tabIndex = -1;
  SwitchTab(t);
  upgrades::PlayConfetti();
  UIGamePlayCurrency::UpdateCurrency(upgrades::CoinBalance());
  Controller* c = mine::Locator();
  PlayerController* players = c ? c->playerController.get() : nullptr;
  // The preview rig was updated by the reload; this dresses the miner in the mine, and is skipped
  // when there is none.
  if (auto* skin = players ? RefCast<SkinUpdateView>(players->selfPlayerSkin).get() : nullptr)
    skin->ApplySavedItems();
}

void PlayerUpgradePopUpView::Close() { upgrades::ClosePopUp(*this); }
