/*
 * Holds the game's balance numbers as tables that are built on first use and then shared. Each
 * table function keeps its vector in a function-local static and returns a const reference, so a
 * table is ready whenever it is first asked for and the reference stays good afterwards. Catalogue
 * is derived from the item tables instead of being written out, so a price changed in Axes or
 * Helmets reaches it without a second edit. InUse goes the other way and turns a stored id back
 * into an entry of a shop table.
 */
#include "content/tuning.h"

#include <string>

#include "content/look.h"
#include "platform/prefs.h"

namespace content::tuning {

// A shaft at level 0 earns about 1.2 gold a second; past what the starting coins buy, each level
// is priced at a few minutes of the mine's income at the time the player can first afford it.
const std::vector<WorkerAbilityInfoView>& WorkerAbilities() {
  // Row n is level n, counted from 0. No ability falls from one row to the next, so a higher level
  // is never worse in any of them.
  static const std::vector<WorkerAbilityInfoView> table = {
      // miners, walkingSpeed, miningSpeed, capacity, price
      {1, 2, 1, 10, 0},    {2, 2, 1, 10, 125},  {2, 3, 1, 15, 400},   {3, 3, 2, 15, 1000},
      {4, 3, 2, 20, 2500}, {6, 4, 2, 20, 6000}, {6, 4, 3, 30, 15000}, {6, 5, 3, 40, 40000},
  };
  return table;
}

const std::vector<int>& ShaftPrices() {
  static const std::vector<int> prices = {0,     400,   1000,   2500,   6000,    15000,
                                          40000, 90000, 200000, 450000, 1000000, 2250000};
  return prices;
}

const std::vector<ItemLevel>& Axes() {
  static const std::vector<ItemLevel> axes = {
      {5, 0}, {10, 500}, {15, 2000}, {20, 7500}, {30, 25000}};
  return axes;
}

const std::vector<ItemLevel>& Bags() {
  static const std::vector<ItemLevel> bags = {
      {60, 0}, {120, 750}, {240, 3000}, {360, 10000}, {600, 30000}};
  return bags;
}

const std::vector<ItemLevel>& Lifts() {
  // The first entry is kLiftMinCapacity (120), not kLiftBaseCapacity (60), which appears in no
  // row.
  static const std::vector<ItemLevel> lifts = {
      {kLiftMinCapacity, 0}, {240, 1250}, {480, 5000}, {900, 20000}, {1800, 60000}};
  return lifts;
}

// Cosmetics only: priced against the coins every start credits, from a first treat to a long-term
// goal.
const std::vector<ShopItem>& Helmets() {
  static const std::vector<ShopItem> items = {{"helmet1", "CLASSIC", look::pal::helmet, 0},
                                              {"helmet2", "FIRE", look::Hex(0xe5533d), 2000},
                                              {"helmet3", "SKY", look::Hex(0x4a90d9), 5000},
                                              {"helmet4", "FOREST", look::Hex(0x4fbf5a), 12000},
                                              {"helmet5", "ROYAL", look::Hex(0x9a6fd6), 30000}};
  return items;
}

const std::vector<ShopItem>& Outfits() {
  static const std::vector<ShopItem> items = {{"outfit1", "DENIM", look::pal::overalls, 0},
                                              {"outfit2", "RUST", look::Hex(0xb5562e), 2500},
                                              {"outfit3", "MOSS", look::Hex(0x5d7f3a), 6000},
                                              {"outfit4", "COAL", look::Hex(0x3a3a40), 15000},
                                              {"outfit5", "GOLD", look::Hex(0xe8a317), 40000}};
  return items;
}

const ShopItem& InUse(const std::vector<ShopItem>& slot, const char* key) {
  // The result points into `slot`, so `slot` must outlive it, and must not be empty because the
  // fallback is its front entry.
  const std::string id = eng::Prefs::GetString(key);
  for (const ShopItem& item : slot)
    if (id == item.id) return item;
  return slot.front();
}

const std::vector<NonConsumableProduct>& Catalogue() {
  static const std::vector<NonConsumableProduct> catalogue = [] {
    std::vector<NonConsumableProduct> c;
    auto add = [&c](const char* slot, const std::vector<ItemLevel>& levels) {
      // Levels count from 1 but the vector from 0: n = 2 gives "Axe2" at levels[1].price, 500
      // coins.
      for (size_t n = 2; n <= levels.size(); ++n)
        c.push_back({slot + std::to_string(n), CurrencyType::VIRTUAL, levels[n - 1].price,
                     StoreManager::DEFAULT_VIRTUAL_CURENCY});
    };
    add("Axe", Axes());
    add("Bag", Bags());
    add("Lift", Lifts());
    // These items bring their own ids, so the product is named by the same string that InUse
    // compares.
    for (const auto* slot : {&Helmets(), &Outfits()})
      for (size_t n = 1; n < slot->size(); ++n)
        c.push_back({(*slot)[n].id, CurrencyType::VIRTUAL, (*slot)[n].price,
                     StoreManager::DEFAULT_VIRTUAL_CURENCY});
    return c;
  }();
  return catalogue;
}

}  // namespace content::tuning
