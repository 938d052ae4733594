// One card of the shop page: the item it sells (its object's name in lower case is the item's id),
// its pictures for the for-sale and the owned state, its price from the catalogue, and the buy
// button's handler.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/sprite.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ItemInfo : public eng::Component {
 public:
  std::string key;       // the selection key of the card's page
  std::string itemName;  // the object's name in lower case, set when created
  bool buyable = true;   // false: the buy button selects without buying
  eng::Ref<eng::Image> itemBGImage, itemIconImage, purchaseImage;
  eng::Ref<eng::Text> itemPriceText, itemNameText;  // the price label may be absent
  std::string itemDisplayName;
  const eng::Sprite* purchaseableBGSprite = nullptr;
  const eng::Sprite* alreadyPurchasedBGSprite = nullptr;
  const eng::Sprite* itemIconSprite = nullptr;
  const eng::Sprite* purchaseableSprite = nullptr;
  const eng::Sprite* alreadyPurchasedSprite = nullptr;

  void Awake() override;
  void Start() override;

  // The card's buy button, bound with the card itself as argument.
  void BuyCharacter(ItemInfo& itemInfo);
  void AlreadyPurchesed();
  void NotPurchased();
  const std::string& GetItemName() const { return itemName; }
  int GetItemPrice() const;

 private:
  int itemPrice = 0;  // from the catalogue; 0 without an entry
};
