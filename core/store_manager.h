// The coin wallet and the coin-priced catalogue. The wallet is three static operations on a
// balance kept in the preference store, and the event every balance change raises. The catalogue
// is the store component's list of items bought with coins; an item is owned when the preference
// int under its id is above 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

// How a catalogue entry is paid for; only VIRTUAL (coins) entries are sold here.
enum class CurrencyType { REAL = 0, VIRTUAL = 1 };

// One item of the catalogue: its id is also the preference key of its ownership.
struct NonConsumableProduct {
  std::string id;
  CurrencyType currencyType = CurrencyType::VIRTUAL;
  int32_t price = 0;
  std::string virtualCurrencyID;  // the balance that pays; empty is the coin key once started
};

class StoreManager : public eng::Component {
 public:
  static inline const std::string DEFAULT_VIRTUAL_CURENCY = "VIRTUAL_CURRENCY";
  // The first store created; empty once its object is gone. Holds the catalogue.
  static inline eng::Ref<StoreManager> Instance;

  std::vector<NonConsumableProduct> nonConsumableProducts;

  void Awake() override;
  void Start() override;

  // (id, success). Raised after every credit, debit and catalogue purchase.
  static eng::Event<const std::string&, bool>& OnPurchaseComplete();

  // Changes made as one run (the items and coins granted at a start): each still raises
  // OnPurchaseComplete as it happens; OnPurchasesSettled follows once when the outermost run
  // ends, for followers that only show where the run ends (the shafts' level-up badges).
  class Batch {
   public:
    Batch() { ++batchDepth_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  static bool InBatch() { return batchDepth_ > 0; }
  static eng::Event<>& OnPurchasesSettled();

  static int GetBalance(const std::string& id);
  // Credits `amount`; a balance that would pass the 32-bit range stops at its end.
  static void GiveProduct(const std::string& id, int amount);
  // Debits `balance`. Callers check affordability first.
  static void TakeBalance(int balance, const std::string& virtualCurrencyID);

  // Buys the first coin-priced entry `id`: owned and paid when the balance covers the price (an
  // equal balance does), nothing stored otherwise; either way the result is announced through
  // OnPurchaseComplete(id, success).
  static void Buy(const std::string& id);
  static bool IsPurchased(const std::string& id);
  // The registered store's catalogue; empty without one.
  static const std::vector<NonConsumableProduct>& Products();
  // The price of the first entry with this id (what the upgrade screens show); 0 without one.
  static int GetPrice(const std::string& id);

 private:
  static inline int batchDepth_ = 0;
};
