/*
 * Keeps the running gold total and redraws its label after each change. Show does nothing without
 * a Controller, a UIController or a goldText, so the total stays right even when no screen is up.
 */
#include "core/currency_controller.h"

#include "core/cmath.h"
#include "core/controller.h"
#include "platform/ui.h"
#include "ui/ui_controller.h"

void CurrencyController::IncreaseGold(int amount) {
  totalGoldCollected += amount;
  Show();
}

void CurrencyController::DecreaseGold(int amount) {
  totalGoldCollected -= amount;
  Show();
}

void CurrencyController::ResetGold() {
  totalGoldCollected = 0;
  Show();
}

std::string CurrencyController::NumberFormat(int64_t money) { return ShortNumber(money); }

void CurrencyController::Show() {
  Controller* c = Controller::self.get();
  UIController* ui = c ? c->uiController.get() : nullptr;
  if (ui && ui->goldText) ui->goldText->SetText(NumberFormat(totalGoldCollected));
}
