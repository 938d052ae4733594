// The game's tuning tables in one place: worker levels, shaft prices, the player's axes and bags,
// the lift, the item catalogue, movement and digging speeds. The first minutes are tuned so that a
// new player sells a first load within about a minute: one full bag (12 strikes at two a second)
// fills the base lift.
//
// Prices. Every start credits kStartingCoins, which buys the first rung or two of each ladder
// (shaft 1 and 2, a few worker levels, the second axe and bag, the second lift); from there each
// price is roughly two to three times the one before, so that after the first purchases the mine's
// income (about 1.2 gold a second per level-0 shaft, capped by the lift at its capacity per trip
// of about 12 s) pays for the next one every few minutes, and the last rungs of the tables lie
// beyond the first hour.
#pragma once

#include <array>
#include <vector>

#include "core/store_manager.h"
#include "mine/worker_ability_info_view.h"

namespace content::tuning {

// Gold per strike of the workers' axe; every worker bag capacity is a whole multiple of it.
inline constexpr float kWorkerAxeYield = 5.0f;

// Worker ability levels: miners, walkingSpeed, miningSpeed, capacity, price.
const std::vector<WorkerAbilityInfoView>& WorkerAbilities();

// Element n: price of shaft n (element 0, the starting shaft, is never charged); past the end
// every shaft costs the last price.
const std::vector<int>& ShaftPrices();
// The deepest shaft a player can buy (at the last price, about 2.2 billion coins in all).
inline constexpr int kMaxShafts = 1000;

// One level of an axe, bag or lift: what it holds or yields, and its price in coins (level 1
// is the starting item and free).
struct ItemLevel {
  float capacity;
  int price;
};
// Axe levels 1..n: gold per strike. Bag levels 1..n: capacity. Each bag capacity is a whole
// multiple of every axe yield, so any axe fills any bag exactly.
const std::vector<ItemLevel>& Axes();
const std::vector<ItemLevel>& Bags();
// Lift levels 1..n; level 1 is the scene's own lift, whose capacity after the first sale is
// kLiftMinCapacity.
const std::vector<ItemLevel>& Lifts();

// Coins credited at every start of the game (not only the first).
inline constexpr int kStartingCoins = 10000;

// The shop page's two slots: the miner's helmet and the colour of the miner's overalls. Entry 0 of
// each is the starting look, owned from the first start. A card's object is named by the id (its
// ownership key, lower case as the cards need), and the slot's key holds the id in use.
struct ShopItem {
  const char* id;
  const char* name;
  eng::Color color;
  int price;
};
inline constexpr const char* kHelmetKey = "Helmet";
inline constexpr const char* kOutfitKey = "Outfit";
const std::vector<ShopItem>& Helmets();
const std::vector<ShopItem>& Outfits();
// The item of `slot` stored under `key`, or entry 0 when none (or an unknown id) is stored.
const ShopItem& InUse(const std::vector<ShopItem>& slot, const char* key);

// The coin-priced catalogue: one entry per axe, bag and lift level from 2 up ("Axe2", "Bag3",
// "Lift2", ...), priced as in the tables above, then the shop's helmets and overalls from the
// second on, all paid from the coin balance.
const std::vector<NonConsumableProduct>& Catalogue();

inline constexpr float kLiftBaseCapacity = 60.0f;  // the first trip: one full starting bag
inline constexpr float kLiftMinCapacity = 120.0f;  // every trip after the first sale

// The player's miner.
inline constexpr float kPlayerMoveSpeed = 3.5f;       // units per second at stick distance 1
inline constexpr float kPlayerRotationSpeed = 24.0f;  // radians per second: a half turn in 0.13 s
inline constexpr int kPlayerMiningSpeed = 2;          // strikes per second
inline constexpr float kForwardRayLength = 1.2f;
// How far toward the back wall the miner looks for a ladder to catch: the walkway's whole depth.
inline constexpr float kLadderCatchReach = 2.6f;

// Joystick: with a 160-unit ring the knob travels 53 units, a stick distance of 1.6 at full tilt.
inline constexpr float kJoystickRing = 160.0f;
inline constexpr float kJoystickKnob = 72.0f;

// Gold flights: box to lift and lift to cart.
inline constexpr int kGoldPieces = 6;
inline constexpr float kGoldInterval = 0.1f;
inline constexpr float kGoldFlight = 0.45f;
inline constexpr float kGoldArc = 1.2f;

// Pooled effects and environments.
inline constexpr int kEffectPreload = 8;
inline constexpr int kEnvironmentCount = 3;

}  // namespace content::tuning
