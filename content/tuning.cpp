#include "content/tuning.h"

namespace content::tuning {

// A shaft at level 0 earns about 1.2 gold a second; each level is priced at roughly a couple of
// minutes of the mine's income at the time the player can first afford it.
const std::vector<WorkerAbilityInfoView>& WorkerAbilities() {
  static const std::vector<WorkerAbilityInfoView> table = {
      // miners, walkingSpeed, miningSpeed, capacity, price
      {1, 2, 1, 10, 0},    {2, 2, 1, 10, 50},   {2, 3, 1, 15, 150},  {3, 3, 2, 15, 400},
      {4, 3, 2, 20, 1000}, {6, 4, 2, 20, 2500}, {6, 4, 3, 30, 6000}, {6, 5, 3, 40, 15000},
  };
  return table;
}

const std::vector<int>& ShaftPrices() {
  static const std::vector<int> prices = {0,     150,   400,   1000,   2500,   6000,
                                          15000, 35000, 80000, 180000, 400000, 900000};
  return prices;
}

const std::vector<ItemLevel>& Axes() {
  static const std::vector<ItemLevel> axes = {
      {5, 0}, {10, 200}, {15, 800}, {20, 3000}, {30, 10000}};
  return axes;
}

const std::vector<ItemLevel>& Bags() {
  static const std::vector<ItemLevel> bags = {
      {60, 0}, {120, 300}, {240, 1200}, {360, 4000}, {600, 12000}};
  return bags;
}

const std::vector<ItemLevel>& Lifts() {
  static const std::vector<ItemLevel> lifts = {
      {kLiftMinCapacity, 0}, {240, 500}, {480, 2000}, {900, 8000}, {1800, 25000}};
  return lifts;
}

}  // namespace content::tuning
