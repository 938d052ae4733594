/*
 * Writes a balance, formatted by CurrencyController, to the label of the counter that woke last.
 */
#include "upgrades/ui_game_play_currency.h"

#include "core/currency_controller.h"
#include "platform/ui.h"

void UIGamePlayCurrency::Awake() { Instance = this; }

void UIGamePlayCurrency::UpdateCurrency(int balance) {
  UIGamePlayCurrency* counter = Instance.get();
  if (counter && counter->currencyText)
    counter->currencyText->SetText(CurrencyController::NumberFormat(balance));
}
