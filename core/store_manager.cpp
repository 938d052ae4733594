#include "core/store_manager.h"

#include <cstdint>

#include "core/cmath.h"
#include "platform/prefs.h"

eng::Event<const std::string&, bool>& StoreManager::OnPurchaseComplete() {
  static eng::Event<const std::string&, bool> event;
  return event;
}

int StoreManager::GetBalance(const std::string& id) { return eng::Prefs::GetInt(id); }

void StoreManager::GiveProduct(const std::string& id, int amount) {
  eng::Prefs::SetInt(id, SaturatingAdd(GetBalance(id), amount));
  OnPurchaseComplete().Raise(id, true);
}

void StoreManager::TakeBalance(int balance, const std::string& virtualCurrencyID) {
  eng::Prefs::SetInt(virtualCurrencyID,
                     SaturatingAdd(GetBalance(virtualCurrencyID), -static_cast<int64_t>(balance)));
  OnPurchaseComplete().Raise(virtualCurrencyID, true);
}
