/*
 * Refreshes the price and the two looks whenever the button is enabled and after each purchase
 * event, whatever its id or result. The subscription lasts only while the button is enabled, and
 * the refresh in OnEnable catches up with changes made in between.
 */
#include "upgrades/new_shaft_button_view.h"

#include <string>

#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/ui.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;

void NewShaftButtonView::OnEnable() {
  Ref<NewShaftButtonView> self(this);
  purchase_ = StoreManager::OnPurchaseComplete().Subscribe([self](const std::string& id, bool ok) {
    if (self) self->OnPurchaseComplete(id, ok);
  });
  CheckToEnable();
}

void NewShaftButtonView::OnDisable() { purchase_.Disconnect(); }

void NewShaftButtonView::OnPurchaseComplete(const std::string&, bool) { CheckToEnable(); }

void NewShaftButtonView::CheckToEnable() {
  if (!shaftView) shaftView = GetComponentInParent<ShaftView>(true);
  UpgradeController* up = mine::Upgrades();
  // Without a controller or a shaft there is no price, so labels and looks stay as they were.
  if (!up || !shaftView) return;
  const int price = up->GetShaftPrice(*shaftView);
  const std::string label = std::to_string(price);
  if (text1) text1->SetText(label);
  if (text2) text2->SetText(label);
  // A balance equal to the price is enough.
  const bool affordable = StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY) >= price;
  mine::SetShown(activeButton, affordable);
  mine::SetShown(inactiveButton, !affordable);
}

void NewShaftButtonView::AddNewShaft() {
  if (UpgradeController* up = mine::Upgrades()) up->AddNewShaft();
}
