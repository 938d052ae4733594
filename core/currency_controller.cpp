#include "core/currency_controller.h"

#include <algorithm>
#include <limits>

#include "core/cmath.h"
#include "core/controller.h"
#include "platform/ui.h"
#include "ui/ui_controller.h"

namespace {
// Stops at the ends of the 32-bit range instead of wrapping on an absurdly long session.
int Saturate(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void CurrencyController::IncreaseGold(int amount) {
  totalGoldCollected = Saturate(static_cast<int64_t>(totalGoldCollected) + amount);
  Show();
}

void CurrencyController::DecreaseGold(int amount) {
  totalGoldCollected = Saturate(static_cast<int64_t>(totalGoldCollected) - amount);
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
