/*
 * Keeps a label at the wallet balance through two subscriptions held while the component is
 * enabled: a balance change rewrites the text, and a refused purchase fires the animator's
 * trigger.
 */
#include "upgrades/ui_game_currency_balance.h"

#include <string>

#include "core/constants.h"
#include "core/store_manager.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "services/purchase_manager.h"

using namespace eng;

void UIGameCurrencyBalance::OnEnable() {
  Ref<UIGameCurrencyBalance> self(this);
  changed_ = PurchaseManager::OnCurrencyBalanceChanged().Subscribe([self] {
    if (self) self->UpdateCurrency();
  });
  notEnough_ = PurchaseManager::OnNotEnoughCurrencyBalance().Subscribe([self] {
    if (self) self->ShakeCurrency();
  });
  // Changes made while disabled were not heard, so the balance is read again; without a store
  // instance that is left to Start.
  if (StoreManager::Instance) UpdateCurrency();
}

void UIGameCurrencyBalance::OnDisable() {
  changed_.Disconnect();
  notEnough_.Disconnect();
}

void UIGameCurrencyBalance::Start() { UpdateCurrency(); }

void UIGameCurrencyBalance::UpdateCurrency() {
  if (currencyText)
    currencyText->SetText(std::to_string(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY)));
}

void UIGameCurrencyBalance::ShakeCurrency() {
  if (animator) animator->SetTrigger("notEnoughCurrency");
}
