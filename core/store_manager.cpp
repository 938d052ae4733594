/*
 * Keeps coin balances and item ownership as preference ints and sells the coin-priced catalogue
 * entries. Buy finds the entry, compares the balance with the price, stores ownership and payment
 * together and then raises OnPurchaseComplete. GiveProduct and TakeBalance change one balance and
 * raise the same event with the balance's key as id. Balances work without a store object, but the
 * catalogue belongs to the registered instance.
 */
#include "core/store_manager.h"

#include <algorithm>
#include <cstdint>

#include "core/cmath.h"
#include "core/constants.h"
#include "platform/prefs.h"
#include "ui/loader_service.h"

namespace {
void Busy(bool on) {
  if (LoaderService* loader = LoaderService::Instance.get()) on ? loader->Show() : loader->Hide();
}
}  // namespace

void StoreManager::Awake() {
  if (!Instance) Instance = this;
}

void StoreManager::Start() {
  // Filled in once here, so Buy can use the entry's currency key as it stands.
  for (NonConsumableProduct& p : nonConsumableProducts)
    if (p.virtualCurrencyID.empty()) p.virtualCurrencyID = DEFAULT_VIRTUAL_CURENCY;
}

eng::Event<const std::string&, bool>& StoreManager::OnPurchaseComplete() {
  static eng::Event<const std::string&, bool> event;
  return event;
}

StoreManager::Batch::~Batch() {
  // Two nested runs take the depth from 2 to 1 to 0, and the event is raised at 0 alone. InBatch
  // already reads false in its handlers.
  if (--batchDepth_ == 0) OnPurchasesSettled().Raise();
}

eng::Event<>& StoreManager::OnPurchasesSettled() {
  static eng::Event<> event;
  return event;
}

int StoreManager::GetBalance(const std::string& id) { return eng::Prefs::GetInt(id); }

void StoreManager::GiveProduct(const std::string& id, int amount) {
  eng::Prefs::SetInt(id, SaturatingAdd(GetBalance(id), amount));
  OnPurchaseComplete().Raise(id, true);
}

void StoreManager::TakeBalance(int balance, const std::string& virtualCurrencyID) {
  // Widened to 64 bits before the sign is turned, because the negative of the lowest int does not
  // fit an int.
  eng::Prefs::SetInt(virtualCurrencyID,
                     SaturatingAdd(GetBalance(virtualCurrencyID), -static_cast<int64_t>(balance)));
  OnPurchaseComplete().Raise(virtualCurrencyID, true);
}

void StoreManager::Buy(const std::string& id) {
  Busy(true);
  const std::vector<NonConsumableProduct>& products = Products();
  auto it = std::find_if(products.begin(), products.end(), [&](const NonConsumableProduct& p) {
    return p.id == id && p.currencyType == CurrencyType::VIRTUAL;
  });
  if (it == products.end()) {
    Busy(false);
    eng::Log("no coin-priced catalogue entry ", id);
    return;
  }
  // Copied: a handler of the event below may change the catalogue.
  const NonConsumableProduct entry = *it;
  const int balance = GetBalance(entry.virtualCurrencyID);
  if (balance < entry.price) {
    Busy(false);
    OnPurchaseComplete().Raise(entry.id, false);
    return;
  }
  {
    // Paid and owned in one change of the store: a crash in between loses neither.
    eng::PrefTransaction purchase;
    eng::Prefs::SetInt(entry.id, 1);
    eng::Prefs::SetInt(entry.virtualCurrencyID,
                       SaturatingAdd(balance, -static_cast<int64_t>(entry.price)));
  }
  Busy(false);
  OnPurchaseComplete().Raise(entry.id, true);
}

bool StoreManager::IsPurchased(const std::string& id) { return Keys::IsOwned(id); }

const std::vector<NonConsumableProduct>& StoreManager::Products() {
  // Static, so the returned reference stays valid after the call when no store is registered.
  static const std::vector<NonConsumableProduct> none;
  StoreManager* store = Instance.get();
  return store ? store->nonConsumableProducts : none;
}

int StoreManager::GetPrice(const std::string& id) {
  for (const NonConsumableProduct& p : Products())
    if (p.id == id) return p.price;
  return 0;
}
