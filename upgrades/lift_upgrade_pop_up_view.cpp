/*
 * Works with two levels, the owned one and the offered one, and browsing moves only the offered
 * one. Open reads them from the saved selection and the upgrade controller, and each browse step
 * redraws everything through RefreshFields, while the callback handed over in OnEnable redraws
 * just the buy button. Upgrade stores the purchase, leaves the building to the camera rig or the
 * upgrade controller and closes, so the levels are read afresh by the next Open.
 */
#include "upgrades/lift_upgrade_pop_up_view.h"

#include <string>

#include "core/cmath.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/mine_locator.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "ui/pop_up.h"
#include "upgrades/camera_controller.h"
#include "upgrades/popup_state.h"
#include "upgrades/ui_game_play_currency.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;
using upgrades::SetText;

namespace {
std::string Id(int level) { return Keys::Lift + std::to_string(level); }
std::string BodyPath(int level) { return "Prefabs/Lift/" + Id(level); }
std::string ShowcasePath(int level) { return "Prefabs/Lift/Showcase/" + Id(level); }
}  // namespace

bool LiftUpgradePopUpView::IsShown() { return PopUpState::liftUpgradeShown; }

void LiftUpgradePopUpView::OnEnable() {
  wallet_ = upgrades::PopUpShown(*this, PopUpState::liftUpgradeShown, kLayerName, previewStage,
                                 CallOn(*this, &LiftUpgradePopUpView::RefreshButton));
}

void LiftUpgradePopUpView::OnDisable() {
  upgrades::PopUpHidden(*this, PopUpState::liftUpgradeShown, previewStage, wallet_);
}

GameObject* LiftUpgradePopUpView::Change(const Prefab& prefab, GameObject& point) {
  return upgrades::Hang(prefab, point.transform());
}

void LiftUpgradePopUpView::Open() {
  const int level = upgrades::ItemLevel(Keys::ItemInUse(Keys::Lift));
  UpgradeController* up = mine::Upgrades();
  // With level 2 owned and a maximum of 5, browsing covers 3 to 5. With 5 owned this is 6, past
  // the maximum, so RefreshFields shows currentIndex instead.
  browseIndex = level + 1;
  currentIndex = level;
  // Without an upgrade controller the owned level counts as the top, so nothing is offered.
  maxIndex = up ? up->maxLifts : level;
  gameObject().SetActive(true);
  upgrades::ShowTargetIndicators(false);
  RefreshFields();
}

void LiftUpgradePopUpView::RefreshFields() {
  const float current = capacities_.Get(BodyPath(currentIndex));
  SetText(currentCapacityText, FloatText(current));
  const int shown = AtTop() ? currentIndex : browseIndex;
  if (AtTop()) {
    SetText(diffCapacityText, "MAX");
  } else {
    price = StoreManager::GetPrice(Id(browseIndex));
    SetText(price1, std::to_string(price));
    SetText(price2, std::to_string(price));
    // The gain is measured from the owned lift, not from the level just below the offered one.
    SetText(diffCapacityText, "+" + FloatText(capacities_.Get(BodyPath(browseIndex)) - current));
  }
  RefreshButton();
  SetText(levelText, "LIFT " + std::to_string(shown));
  upgrades::SetShown(maxLevelNote, AtTop());
  upgrades::Remove(existed);
  if (holder) existed = Change(Resources::Load(ShowcasePath(shown)), *holder);
  upgrades::ShowArrows(next, prev, browseIndex, currentIndex, maxIndex);
}

void LiftUpgradePopUpView::RefreshButton() {
  upgrades::ShowBuyButton(activeUpgradeButton, inactiveUpgradeButton, !AtTop(), price);
}

void LiftUpgradePopUpView::Next() {
  if (browseIndex < maxIndex) ++browseIndex;
  RefreshFields();
}

void LiftUpgradePopUpView::Prev() {
  if (currentIndex + 1 < browseIndex) --browseIndex;
  RefreshFields();
}

void LiftUpgradePopUpView::Upgrade() {
  // At the top level price still holds whatever an earlier refresh left, so the balance test alone
  // would not do.
  if (AtTop() || upgrades::CoinBalance() < price) return;
  const std::string id = Id(browseIndex);
  StoreManager::Buy(id);
  Prefs::SetString(Keys::Lift, id);
  UIGamePlayCurrency::UpdateCurrency(upgrades::CoinBalance());
  Controller* c = mine::Locator();
  if (Cam::CameraController* rig = c ? c->cameraController.get() : nullptr)
    rig->StartLiftUpgradeDemonstration();
  else if (UpgradeController* up = mine::Upgrades())
    up->UpdateLift();  // no camera to show it: the new body goes in at once
  Close();
}

void LiftUpgradePopUpView::Close() { upgrades::ClosePopUp(*this); }
