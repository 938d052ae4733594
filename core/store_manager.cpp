#include "core/store_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/prefs.h"

namespace {
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
}  // namespace

eng::Event<const std::string&, bool>& StoreManager::OnPurchaseComplete() {
  static eng::Event<const std::string&, bool> event;
  return event;
}

int StoreManager::GetBalance(const std::string& id) { return eng::Prefs::GetInt(id); }

void StoreManager::GiveProduct(const std::string& id, int amount) {
  eng::Prefs::SetInt(id, Saturate(static_cast<int64_t>(GetBalance(id)) + amount));
  OnPurchaseComplete().Raise(id, true);
}

void StoreManager::TakeBalance(int balance, const std::string& virtualCurrencyID) {
  eng::Prefs::SetInt(virtualCurrencyID,
                     Saturate(static_cast<int64_t>(GetBalance(virtualCurrencyID)) - balance));
  OnPurchaseComplete().Raise(virtualCurrencyID, true);
}
