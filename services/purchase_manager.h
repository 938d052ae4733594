// Owning and selecting catalogue items: the last selected item of each slot ("Bag", "Axe", "Lift"
// or a shop page's key, a preference string holding the item id), buying and selecting from the
// shop, and the starting items and coins granted at every start.
//
//   std::string bag = PurchaseManager::GetLastSelectedItem("Bag", "Bag1");  // "Bag1" until bought
//   StoreManager::Buy("Bag2");  // then store "Bag2" under "Bag" when the purchase succeeded
//
// Every wallet change refreshes the game-play coin counter and then raises
// OnCurrencyBalanceChanged, which the counters placed anywhere else follow.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"

class ItemInfo;

class PurchaseManager : public eng::Component {
 public:
  // The first manager created; empty once its object is gone.
  static inline eng::Ref<PurchaseManager> Instance;
  static inline const std::string DEFAULT_ITEM = "Weapon1";
  // Granted once each, in this order, when not owned yet.
  static inline const std::vector<std::string> kStartingItems = {"Weapon1", "Bag1", "Axe1"};

  // (card, notEnoughCurrency): after a selection or a purchase the balance could not cover.
  static eng::Event<ItemInfo&, bool>& OnSelectItem();
  // After every wallet change, once the game-play counter shows the new balance.
  static eng::Event<>& OnCurrencyBalanceChanged();
  // When a purchase from the shop fails for lack of coins.
  static eng::Event<>& OnNotEnoughCurrencyBalance();

  int startingCoins = 10000;  // credited at every start, not only the first

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Selects an owned item; buys and selects one that is not owned, unless ignoreBuying.
  void Select(ItemInfo& itemInfo, bool ignoreBuying);
  // The string under `key`, or `defaultItem` when it is absent or empty.
  static std::string GetLastSelectedItem(const std::string& key, const std::string& defaultItem);
  static void SetLastSelectedItem(const ItemInfo& info);
  void Lock(ItemInfo& info);
  void Unlock(ItemInfo& info);

  // The first card whose item is selected under `key`; the first card when none is.
  ItemInfo* GetLastSelectedItem(const std::vector<ItemInfo*>& infos, const std::string& key);
  // The string under `key`, storing `defaultItem` there first when it is empty.
  std::string GetCurrentItemId(const std::string& key, const std::string& defaultItem);
  // The template at path + (the item under `key`, or `defaultItem`); empty when missing.
  eng::Prefab GetCurrentItemInfo(const std::string& path, const std::string& key,
                                 const std::string& defaultItem);
  // The template at path + itemId; empty when missing.
  eng::Prefab GetItemInfo(const std::string& path, const std::string& itemId,
                          const std::string& key);
  // The sprite named path + itemId; nullptr when missing.
  const eng::Sprite* GetTextureFromResource(const std::string& path, const std::string& key,
                                            const std::string& itemId);
  // Shows each card owned or for sale.
  void CheckLockUnlock(const std::vector<eng::GameObject*>& objects);
  // Some catalogue entry is not owned and the coins cover its price.
  bool IsCharacterAvailable() const;
  // Buys one catalogue entry not owned yet, drawn uniformly; its template at path + id. Expects
  // at least one such entry (empty otherwise).
  eng::Prefab UnlockRandomCharacter(const std::string& path, const std::string& key);

 private:
  void OnPurchaseComplete(const std::string& id, bool success);
  eng::Connection purchase_;  // kept while the manager lives, also while it is switched off
  std::vector<std::string> notPurchasedItemList;
};
