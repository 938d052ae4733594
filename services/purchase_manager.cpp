/*
 * Turns shop choices into purchases and stored selections. Select takes one card, asks
 * StoreManager about ownership and balance, buys if allowed, stores the item id under the card's
 * key in Prefs and raises OnSelectItem. Wallet changes come back separately, through the
 * StoreManager event that OnEnable subscribes to, and go on to the coin counter and
 * OnCurrencyBalanceChanged. The lookups turn a stored id into a card, a template or a sprite.
 */
#include "services/purchase_manager.h"

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "platform/prefs.h"
#include "platform/ui_sprites.h"
#include "services/item_info.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;

namespace {
int Coins() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
}  // namespace

// Built on the first call, so code that subscribes during static initialization finds the event
// ready whatever the order of the source files.
Event<ItemInfo&, bool>& PurchaseManager::OnSelectItem() {
  static Event<ItemInfo&, bool> event;
  return event;
}

Event<>& PurchaseManager::OnCurrencyBalanceChanged() {
  static Event<> event;
  return event;
}

Event<>& PurchaseManager::OnNotEnoughCurrencyBalance() {
  static Event<> event;
  return event;
}

void PurchaseManager::Awake() {
  if (!Instance) Instance = this;
}

void PurchaseManager::OnEnable() {
  // The subscription survives being switched off, so a second enable must not add another, or each
  // completion would be handled twice.
  if (purchase_.connected()) return;
  Ref<PurchaseManager> self(this);
  purchase_ = StoreManager::OnPurchaseComplete().Subscribe([self](const std::string& id, bool ok) {
    if (self) self->OnPurchaseComplete(id, ok);
  });
}

void PurchaseManager::Start() {
  // One run: what follows only the balance (every shaft's badge) looks once, at its end.
  StoreManager::Batch grants;
  for (const std::string& id : kStartingItems)
    if (!StoreManager::IsPurchased(id)) StoreManager::GiveProduct(id, 1);
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, startingCoins);
}

// Both arguments are ignored and the balance is read afresh from the store, so a failed completion
// refreshes the counter too. The counter is updated before the event, as its listeners are
// promised.
void PurchaseManager::OnPurchaseComplete(const std::string&, bool) {
  UIGamePlayCurrency::UpdateCurrency(Coins());
  OnCurrencyBalanceChanged().Raise();
}

void PurchaseManager::Select(ItemInfo& itemInfo, bool ignoreBuying) {
  Ref<ItemInfo> info(itemInfo);
  if (StoreManager::IsPurchased(itemInfo.itemName)) {
    Unlock(itemInfo);
    SetLastSelectedItem(itemInfo);
    OnSelectItem().Raise(itemInfo, false);
    return;
  }
  // From here on the item is not owned; with ignoreBuying the call ends without storing a
  // selection or raising an event.
  if (ignoreBuying) return;
  // A balance equal to the price is enough: 500 coins buy an item at 500, while 499 raise both
  // events and leave the stored selection as it was.
  if (Coins() < itemInfo.GetItemPrice()) {
    OnSelectItem().Raise(itemInfo, true);
    OnNotEnoughCurrencyBalance().Raise();
    return;
  }
  StoreManager::Buy(itemInfo.itemName);
  if (!info) return;  // a handler of the purchase took the card away
  Unlock(itemInfo);
  SetLastSelectedItem(itemInfo);
  if (SoundManager* sounds = SoundManager::Instance.get())
    SoundManager::PlaySound(sounds->celebrate);
  OnSelectItem().Raise(itemInfo, false);
}

std::string PurchaseManager::GetLastSelectedItem(const std::string& key,
                                                 const std::string& defaultItem) {
  std::string v = Prefs::GetString(key);
  return v.empty() ? defaultItem : v;
}

void PurchaseManager::SetLastSelectedItem(const ItemInfo& info) {
  Prefs::SetString(info.key, info.itemName);
}

void PurchaseManager::Lock(ItemInfo& info) { info.NotPurchased(); }

void PurchaseManager::Unlock(ItemInfo& info) {
  Log("++++++++++++++++++++++++++++++++++++");
  info.AlreadyPurchesed();
}

// A stored id that matches no card falls back to the first entry, which is returned unchecked and
// may be null although the loop skips nulls.
ItemInfo* PurchaseManager::GetLastSelectedItem(const std::vector<ItemInfo*>& infos,
                                               const std::string& key) {
  const std::string selected = Prefs::GetString(key);
  for (ItemInfo* i : infos)
    if (i && i->itemName == selected) return i;
  return infos.empty() ? nullptr : infos.front();
}

std::string PurchaseManager::GetCurrentItemId(const std::string& key,
                                              const std::string& defaultItem) {
  std::string id = Prefs::GetString(key);
  if (id.empty()) {
    // Writing the default back lets later reads under this key find it, even those given another
    // default; GetCurrentItemInfo applies its default without storing it.
    Prefs::SetString(key, defaultItem);
    id = defaultItem;
  }
  Log("ITEM ID ", id);
  return id;
}

Prefab PurchaseManager::GetCurrentItemInfo(const std::string& path, const std::string& key,
                                           const std::string& defaultItem) {
  const std::string stored = Prefs::GetString(key);
  Log("ITEM ID ", stored);
  const std::string id = stored.empty() ? defaultItem : stored;
  Log(id);
  // Path and id are joined as they are, so any separator must already end the path: "Bags/" and
  // "Bag2" give "Bags/Bag2".
  return Resources::Exists(path + id) ? Resources::Load(path + id) : Prefab();
}

Prefab PurchaseManager::GetItemInfo(const std::string& path, const std::string& itemId,
                                    const std::string&) {
  return Resources::Exists(path + itemId) ? Resources::Load(path + itemId) : Prefab();
}

const Sprite* PurchaseManager::GetTextureFromResource(const std::string& path, const std::string&,
                                                      const std::string& itemId) {
  return Sprites::Find(path + itemId);
}

void PurchaseManager::CheckLockUnlock(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) {
    ItemInfo* info = o ? o->GetComponent<ItemInfo>() : nullptr;
    if (!info) continue;
    if (StoreManager::IsPurchased(info->itemName))
      Unlock(*info);
    else
      Lock(*info);
  }
}

bool PurchaseManager::IsCharacterAvailable() const {
  const int coins = Coins();
  for (const NonConsumableProduct& p : StoreManager::Products())
    if (!StoreManager::IsPurchased(p.id) && p.price <= coins) return true;
  return false;
}

Prefab PurchaseManager::UnlockRandomCharacter(const std::string& path, const std::string&) {
  notPurchasedItemList.clear();
  for (const NonConsumableProduct& p : StoreManager::Products())
    if (!StoreManager::IsPurchased(p.id)) notPurchasedItemList.push_back(p.id);
  if (notPurchasedItemList.empty()) return Prefab();
  // Copied out of the list, since Buy runs purchase handlers and a nested call would rebuild the
  // list.
  const std::string id = notPurchasedItemList[static_cast<size_t>(
      Random::Range(0, static_cast<int>(notPurchasedItemList.size())))];
  StoreManager::Buy(id);
  Log(id);
  return GetItemInfo(path, id, "");
}
