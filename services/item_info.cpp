/*
 * Shows one shop item and starts its purchase. Awake derives the item's key from the object's
 * name, Start uses it to look up price and ownership, and BuyCharacter passes an item not yet
 * owned to the purchase manager.
 */
#include "services/item_info.h"

#include <algorithm>
#include <cctype>

#include "core/store_manager.h"
#include "platform/ui.h"
#include "services/purchase_manager.h"

using namespace eng;

void ItemInfo::Awake() {
  itemName = gameObject().name();
  // The key is lower case, so a product id containing capitals would never match it. The unsigned
  // char parameter matters because tolower is undefined for negative values.
  std::transform(itemName.begin(), itemName.end(), itemName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void ItemInfo::Start() {
  if (itemIconImage) itemIconImage->sprite = itemIconSprite;
  if (itemNameText) itemNameText->SetText(itemDisplayName);
  for (const NonConsumableProduct& p : StoreManager::Products()) {
    // Without a matching product, the price and its text keep the values they had.
    if (p.id != itemName) continue;
    itemPrice = p.price;
    if (itemPriceText) itemPriceText->SetText(std::to_string(itemPrice));
  }
  if (StoreManager::IsPurchased(itemName))
    AlreadyPurchesed();
  else
    NotPurchased();
}

void ItemInfo::BuyCharacter(ItemInfo& itemInfo) {
  if (StoreManager::IsPurchased(itemInfo.itemName)) {
    Log("_________ Already Purchesed! _________");
    return;
  }
  // Without a purchase manager the request is dropped silently.
  if (PurchaseManager* manager = PurchaseManager::Instance.get())
    manager->Select(itemInfo, !buyable);
}

void ItemInfo::AlreadyPurchesed() {
  Log("------------------------------------");
  if (itemBGImage) itemBGImage->sprite = alreadyPurchasedBGSprite;
  if (purchaseImage) purchaseImage->sprite = alreadyPurchasedSprite;
}

void ItemInfo::NotPurchased() {
  if (itemBGImage) itemBGImage->sprite = purchaseableBGSprite;
  if (purchaseImage) purchaseImage->sprite = purchaseableSprite;
}

int ItemInfo::GetItemPrice() const {
  Log("itemPrice:             ", itemPrice);
  return itemPrice;
}
