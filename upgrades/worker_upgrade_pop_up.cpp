/*
 * Lets the player browse a shaft's worker levels and buy one. Open sets the shaft, then ReadLevels
 * derives the indices from the stored level and RefreshFields draws them; Next and Prev move the
 * browsed index and redraw. Upgrade charges, stores the level, hands the row to the shaft and then
 * reads and draws again, which puts the following level on offer. Coin events refresh just the buy
 * button, against the row last copied into browsedAbilityView.
 */
#include "upgrades/worker_upgrade_pop_up.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "ui/pop_up.h"
#include "upgrades/popup_state.h"
#include "upgrades/ui_game_play_currency.h"
#include "upgrades/upgrade_controller.h"
#include "upgrades/upgrade_screen.h"

using namespace eng;
using upgrades::SetText;

namespace {
// Returns a reference to the controller's own table, so the case without a controller needs a
// static empty one that outlives the call.
const std::vector<WorkerAbilityInfoView>& Table() {
  static const std::vector<WorkerAbilityInfoView> none;
  UpgradeController* up = mine::Upgrades();
  return up ? up->workerAbilityInfos : none;
}

void ShowRow(const Ref<WorkerUpgradeOptionView>& row, int current, int browsed, bool atTop) {
  if (!row) return;
  SetText(row->currentValueText, std::to_string(current));
  SetText(row->upgradeValueText, atTop ? "MAX" : "+" + std::to_string(browsed - current));
  // At the top the browsed row is the current row, so atTop is tested first; otherwise the badge
  // would take noGainColor. Below the top, going from 3 to 5 shows "+2" in gainColor.
  if (Image* badge = row->upgradeValueBadge.get())
    badge->color = atTop ? row->maxColor : browsed != current ? row->gainColor : row->noGainColor;
}
}  // namespace

bool WorkerUpgradePopUp::IsShown() { return PopUpState::workerUpgradeShown; }

void WorkerUpgradePopUp::OnEnable() {
  wallet_ = upgrades::PopUpShown(*this, PopUpState::workerUpgradeShown, kLayerName, nullptr,
                                 CallOn(*this, &WorkerUpgradePopUp::RefreshButton));
}

void WorkerUpgradePopUp::OnDisable() {
  upgrades::PopUpHidden(*this, PopUpState::workerUpgradeShown, nullptr, wallet_);
}

void WorkerUpgradePopUp::Open(ShaftView& shaft) {
  // Activating first lets OnEnable set the shown flag and the wallet subscription before the
  // shaft's levels are read and drawn.
  gameObject().SetActive(true);
  shaftView = &shaft;
  ReadLevels();
  RefreshFields();
  upgrades::ShowTargetIndicators(false);
}

void WorkerUpgradePopUp::ReadLevels() {
  const int stored = shaftView ? Keys::GetIntCreating(Keys::WorkerAbility(shaftView->index)) : 0;
  maxAbilityIndex = static_cast<int>(Table().size()) - 1;
  // A stored level outside the table reads as the nearest level in it, as the shaft's rules do.
  currentAbilityIndex = std::clamp(stored, 0, std::max(maxAbilityIndex, 0));
  // With 5 rows and a stored 2, the current index is 2, the browsed one 3 and the maximum 4. At
  // the top the browsed index is one past the table, so AtTop must be checked before it is used as
  // an index.
  browseAbilityIndex = currentAbilityIndex + 1;
}

void WorkerUpgradePopUp::RefreshFields() {
  const auto& table = Table();
  if (table.empty()) return;
  const bool atTop = AtTop();
  const WorkerAbilityInfoView& cur = table[static_cast<size_t>(currentAbilityIndex)];
  browsedAbilityView = atTop ? cur : table[static_cast<size_t>(browseAbilityIndex)];
  const WorkerAbilityInfoView& b = browsedAbilityView;
  ShowRow(miners, cur.miners, b.miners, atTop);
  ShowRow(walkingSpeed, cur.walkingSpeed, b.walkingSpeed, atTop);
  ShowRow(miningSpeed, cur.miningSpeed, b.miningSpeed, atTop);
  ShowRow(capacity, cur.capacity, b.capacity, atTop);
  SetText(price1, std::to_string(b.price));
  SetText(price2, std::to_string(b.price));
  if (!atTop && levelUpText) {
    levelUpText->gameObject().SetActive(true);
    levelUpText->SetText("Level up x" + std::to_string(browseAbilityIndex));
  }
  upgrades::ShowArrows(next, prev, browseAbilityIndex, currentAbilityIndex, maxAbilityIndex);
  // Has to follow the assignment of browsedAbilityView, whose price it compares with the coins.
  RefreshButton();
  if (atTop && levelUpText) levelUpText->gameObject().SetActive(false);
  upgrades::SetShown(maxLevelNote, atTop);
  upgrades::SetShown(levelUpLine, !atTop);
  // Shafts count from 0 in the code and from 1 on screen: index 0 reads "SHAFT 1".
  if (shaftView) SetText(shaftText, "SHAFT " + std::to_string(shaftView->index + 1));
}

void WorkerUpgradePopUp::RefreshButton() {
  upgrades::ShowBuyButton(enabledUpgradeButton, disabledUpgradeButton, !AtTop(),
                          browsedAbilityView.price);
}

void WorkerUpgradePopUp::Next() {
  if (browseAbilityIndex < maxAbilityIndex) ++browseAbilityIndex;
  RefreshFields();
}

void WorkerUpgradePopUp::Prev() {
  // The lowest level on offer is the one above the owned: with level 2 owned, 4 steps back to 3
  // and stays there.
  if (currentAbilityIndex + 1 < browseAbilityIndex) --browseAbilityIndex;
  RefreshFields();
}

void WorkerUpgradePopUp::Upgrade() {
  const auto& table = Table();
  if (AtTop() || !shaftView || table.empty()) return;
  // Taken from the same copy the price labels were written from, so the charge matches what is
  // displayed.
  const int price = browsedAbilityView.price;
  if (upgrades::CoinBalance() < price) return;
  ShaftView& shaft = *shaftView;
  {
    // The price and the new level in one change of the store: a crash in between loses neither.
    PrefTransaction purchase;
    StoreManager::TakeBalance(price, Keys::VIRTUAL_CURRENCY);
    Prefs::SetInt(Keys::WorkerAbility(shaft.index), browseAbilityIndex);
  }
  // Must come before ReadLevels, which moves browseAbilityIndex on: after buying level 3 it is 4,
  // or another row's index altogether.
  shaft.Upgrade(table[static_cast<size_t>(browseAbilityIndex)]);
  upgrades::PlayConfetti();
  ReadLevels();
  RefreshFields();
  if (PopUp* p = PopUp::Instance.get())
    p->Open(
        "", "Workers upgraded!", "Ok", "", false, [](bool) {}, [](bool) {});
  if (shaftView) shaftView->CheckToEnableLevelUpNotification();
  // UIGamePlayCurrency has no wallet subscription of its own, so the reduced balance is pushed to
  // it here.
  UIGamePlayCurrency::UpdateCurrency(upgrades::CoinBalance());
}

void WorkerUpgradePopUp::Close() { upgrades::ClosePopUp(*this); }
