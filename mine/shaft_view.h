// One shaft of the mine: its ladder, collection box, diggable part, the lift's stop and the spawn
// point of its worker miners. It spawns and upgrades its workers and shows its worker level and
// the level-up badge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mine/worker_ability_info_view.h"
#include "platform/engine.h"

namespace eng {
class PrefStore;
class Text;
}  // namespace eng
class LadderCollider;
class CollectionBoxView;
class MinablePartView;
class WorkerPlayerView;

class ShaftView : public eng::Component {
 public:
  int index = 0;  // 0: the starting shaft; names its WorkerAbility key and orders the lift
  eng::Ref<LadderCollider> ladderCollider;
  eng::Ref<CollectionBoxView> collectionBoxView;
  eng::Ref<MinablePartView> minablePartView;
  eng::Ref<eng::GameObject> liftPosition;      // its world height is the lift's stop here
  eng::Ref<eng::GameObject> workerSpawnPoint;  // where new workers appear
  int maxWorker = 6;                           // not consulted
  std::vector<eng::Ref<WorkerPlayerView>> workerPlayerViews;  // in spawn order
  eng::Ref<eng::Text> levelUpText;                            // level index in use + 1
  eng::Ref<eng::GameObject> topLadder;                        // hidden on bought shafts
  eng::Ref<eng::GameObject> bottomSoil;                       // shown on the deepest shaft only
  eng::Ref<eng::GameObject> levelUpNotification;              // the level-up badge
  eng::Ref<eng::GameObject> newShaftButton;                   // shown on the deepest shaft only

  // Starts the start routine: level label, badge, and the level's workers 0.1 s apart. From
  // then on, until it is switched off, the badge follows every purchase.
  void Start() override;
  void OnDisable() override;

  void OnPurchaseComplete(const std::string& id, bool success);
  void CheckToEnableLevelUpNotification();
  // Stops every shaft following purchases (a fresh start of the program).
  static void ForgetFollowers();
  // Press handler of the shaft's worker-upgrade button.
  void UpgradeWorker();
  // Applies a bought level (its index already stored): new speeds and bags, missing workers.
  void Upgrade(const WorkerAbilityInfoView& info);

 private:
  eng::Routine StartUp();
  eng::Routine UpgradeRoutine(WorkerAbilityInfoView info);
  void AddWorker(const WorkerAbilityInfoView& info);
  // The label shows the level in use: the stored one clamped into the ability table, plus 1.
  void ShowLevel();
  int LevelIndex() const;
  // Its WorkerAbility key, made once.
  const std::string& AbilityKey() const;
  // The level stored under its key, the key made (0) first when it is missing.
  int StoredLevel();
  // Shows the badge when the next level is affordable with `balance`.
  void ShowBadge(int balance);

  // The shafts that follow purchases share one handler of the purchase events, which checks
  // them all in the order they started following.
  void Follow();
  void Unfollow();
  static void CheckFollowers();

  int32_t followSlot_ = -1;                   // in the followers' list; -1: not following
  const eng::PrefStore* keyStore_ = nullptr;  // the store its key is known to be in,
  int keyStoreIndex_ = -1;                    // for this index
  mutable std::string abilityKey_;
  mutable int abilityKeyIndex_ = -1;
};
