// The coin wallet: three static operations on a balance kept in the preference store, and the
// event every balance change raises.
#pragma once

#include <string>

#include "platform/engine.h"

class StoreManager : public eng::Component {
 public:
  static inline const std::string DEFAULT_VIRTUAL_CURENCY = "VIRTUAL_CURRENCY";

  // (id, success). Raised after every credit and debit.
  static eng::Event<const std::string&, bool>& OnPurchaseComplete();

  static int GetBalance(const std::string& id);
  // Credits `amount`; a balance that would pass the 32-bit range stops at its end.
  static void GiveProduct(const std::string& id, int amount);
  // Debits `balance`. Callers check affordability first.
  static void TakeBalance(int balance, const std::string& virtualCurrencyID);
};
