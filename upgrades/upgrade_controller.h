// Shaft purchase and the tables the upgrades share: builds the bought shafts one under the other
// at every start, buys the next shaft, holds the worker ability table and the highest equipment
// levels, and rebuilds the lift model of the saved level.
#pragma once

#include <set>
#include <vector>

#include "mine/worker_ability_info_view.h"
#include "platform/engine.h"
#include "upgrades/lift_upgrade_pop_up_view.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/worker_upgrade_pop_up.h"

class ShaftView;

class UpgradeController : public eng::Component {
 public:
  static constexpr const char* shaft_index = "shaftIndex";

  eng::Prefab workerPrefab;  // the worker miner every shaft instances
  // Element n is worker ability level n; level 0 is every shaft's start.
  std::vector<WorkerAbilityInfoView> workerAbilityInfos;
  eng::Ref<WorkerUpgradePopUp> workerUpgradePopUp;
  eng::Ref<PlayerUpgradePopUpView> playerUpgradePopUpView;
  eng::Ref<LiftUpgradePopUpView> liftUpgradePopUpView;
  std::vector<int> shaftPrices;  // element n: price of shaft n; element 0 is never charged
  int maxShaftPrefabs = 1;       // shaft template variants "Prefabs/Shafts/Shaft0" ...
  int maxBagNumber = 1;
  int maxAxeNumber = 1;
  int maxLifts = 1;
  // The deepest shaft a player can own: the new-shaft button stops there, and a stored count
  // beyond it (no version of the game writes one) builds only this many.
  int maxShafts = 1000;

  // Builds shafts 1 ... "shaftIndex"; called once by the level view when it wakes.
  void InitialiseAllShaft();
  // Buys the next shaft when the balance allows (press handler of the new-shaft button).
  void AddNewShaft();
  // Builds shaft `index` under the current deepest one; the new shaft, or nullptr.
  ShaftView* AddNewShaft(int index);
  int GetShaftPrice(const ShaftView& shaftView) const;
  // The ability row at the shaft's stored level (a level past the table reads the last row).
  WorkerAbilityInfoView GetCurrentWorkerAbility(const ShaftView& shaftView);
  // The level index in use for a stored worker level: clamped into the ability table (0 when
  // the table is empty). The rules, the board and the badge all go by it.
  int WorkerLevelIndex(int stored) const;
  // The stored number of bought shafts, held to 0 ... maxShafts.
  int GetShaftCount() const;
  // Builds the lift model of the saved lift level under the lift; level 1 is the scene's own.
  void UpdateLift();

 private:
  int PriceAt(int shaft) const;
  // The deepest bought shaft: "shaftIndex", created with 0 when absent; below 0 reads as 0.
  static int StoredShaftIndex();
  std::set<int> reportedLevels_;  // shafts whose out-of-table level was logged already
};
