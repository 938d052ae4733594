/*
 * Builds the owned shafts, sells the next one, and turns stored worker and lift levels into
 * ability rows and models. InitialiseAllShaft replays the stored count by calling AddNewShaft(int)
 * per shaft; the buying overload stores the new count first and then builds one shaft the same
 * way. Each shaft is placed from the one above it and appended to the level's shaftViews, so
 * shafts must be built in ascending order.
 */
#include "upgrades/upgrade_controller.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/lift_follower_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "upgrades/shaft_placement.h"
#include "upgrades/upgrade_screen.h"

using namespace eng;

namespace {
ShaftView* ShaftAt(LevelView& level, int i) {
  if (i < 0 || static_cast<size_t>(i) >= level.shaftViews.size()) return nullptr;
  return level.shaftViews[static_cast<size_t>(i)].get();
}
void Show(ShaftView* shaft, Ref<GameObject> ShaftView::*part, bool on) {
  if (shaft) mine::SetShown(shaft->*part, on);
}
}  // namespace

int UpgradeController::StoredShaftIndex() { return std::max(Keys::GetIntCreating(shaft_index), 0); }

int UpgradeController::GetShaftCount() const {
  return std::min(StoredShaftIndex(), std::max(maxShafts, 0));
}

// Shaft 0 is not built here: a count of 3 builds shafts 1, 2 and 3. AddNewShaft(int) leaves each
// new button hidden, so the deepest shaft gets its soil and button afterwards, the button only
// below maxShafts.
void UpgradeController::InitialiseAllShaft() {
  const int n = GetShaftCount();
  for (int i = 1; i <= n; ++i) AddNewShaft(i);
  LevelView* level = mine::Level();
  if (!level) return;
  ShaftView* deepest = ShaftAt(*level, n);
  Show(deepest, &ShaftView::bottomSoil, true);
  Show(deepest, &ShaftView::newShaftButton, n < maxShafts);
}

// Past the end the last price repeats: with prices {0, 100, 250}, shaft 5 costs 250. An empty
// table reads as 0, so the buying overload tests for that case itself instead of selling for
// nothing.
int UpgradeController::PriceAt(int shaft) const {
  if (shaftPrices.empty()) return 0;
  const int last = static_cast<int>(shaftPrices.size()) - 1;
  return shaftPrices[static_cast<size_t>(std::clamp(shaft, 0, last))];
}

void UpgradeController::AddNewShaft() {
  const int n = GetShaftCount();
  if (shaftPrices.empty() || n >= maxShafts) return;
  const int price = PriceAt(n + 1);
  if (StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY) < price) return;
  {
    // The price and the new count in one change of the store: a crash in between loses neither.
    PrefTransaction purchase;
    StoreManager::TakeBalance(price, Keys::VIRTUAL_CURRENCY);
    Prefs::SetInt(shaft_index, n + 1);
  }
  // The purchase is already stored, so if no level or template is available now, the shaft stays
  // owned and InitialiseAllShaft tries to build it at the next start.
  AddNewShaft(n + 1);
  LevelView* level = mine::Level();
  if (!level) return;
  Show(ShaftAt(*level, n + 1), &ShaftView::bottomSoil, true);
  // The button moves down with the deepest shaft: after shaft 4 is bought, shaft 3 loses it and
  // shaft 4 shows it if 4 is below maxShafts.
  Show(ShaftAt(*level, n), &ShaftView::newShaftButton, false);
  Show(ShaftAt(*level, n + 1), &ShaftView::newShaftButton, n + 1 < maxShafts);
}

ShaftView* UpgradeController::AddNewShaft(int index) {
  LevelView* level = mine::Level();
  if (!level) return nullptr;
  const int variant = Random::Range(0, std::max(maxShaftPrefabs, 1));
  Prefab prefab = Resources::Load("Prefabs/Shafts/Shaft" + std::to_string(variant));
  if (!prefab) return nullptr;
  ShaftView* shaft = nullptr;
  // Hooks wait until the shaft is placed, numbered and listed; then it wakes and starts.
  BuildScope([&] {
    Transform* parent = level->shaftParent ? &level->shaftParent->transform() : nullptr;
    GameObject* obj = Instantiate(prefab, parent);
    shaft = obj ? obj->GetComponent<ShaftView>() : nullptr;
    // This leaves only the lambda; shaft is still nullptr and the method returns that.
    if (!shaft) return;
    shaft->index = index;
    LiftView* lift = level->liftView.get();
    if (shaft->collectionBoxView && shaft->collectionBoxView->goldEffectView && lift)
      shaft->collectionBoxView->goldEffectView->target = lift->liftParticlePoint;
    mine::SetShown(shaft->newShaftButton, false);
    float y = ShaftPlacement::kFirstY;
    if (index > 0) {
      ShaftView* above = ShaftAt(*level, index - 1);
      // If no shaft is listed at index - 1, the last listed one stands in, so the new shaft still
      // goes below existing ones instead of at kFirstY.
      if (!above && !level->shaftViews.empty()) above = level->shaftViews.back().get();
      if (above) {
        y = above->transform().localPosition().y - ShaftPlacement::kSpacing;
        mine::SetShown(above->bottomSoil, false);
      }
      mine::SetShown(shaft->topLadder, false);
    }
    Transform& t = obj->transform();
    t.SetLocalPosition(Vec3(ShaftPlacement::kX, y, ShaftPlacement::kZ));
    t.SetLocalScale(Vect::one);
    t.SetLocalRotation(Euler(0.0f, 0.0f, 0.0f));
    // ShaftAt finds shafts by position in this list, so position and shaft number agree only while
    // shafts are appended in order from 0. Listing comes before activation so that the shaft's
    // hooks can already find it.
    level->shaftViews.emplace_back(shaft);
    obj->SetActive(true);
  });
  return shaft;
}

// A shaft quotes the price of the one below it: shaft 2 reads element 3.
int UpgradeController::GetShaftPrice(const ShaftView& shaftView) const {
  return PriceAt(shaftView.index + 1);
}

WorkerAbilityInfoView UpgradeController::GetCurrentWorkerAbility(const ShaftView& shaftView) {
  const int stored = Keys::GetIntCreating(Keys::WorkerAbility(shaftView.index));
  if (workerAbilityInfos.empty()) {
    // The insert succeeds once per shaft, so repeated reads do not repeat the log line.
    if (reportedLevels_.insert(shaftView.index).second)
      Log("worker ability table is empty; shaft ", shaftView.index, " gets no workers");
    return WorkerAbilityInfoView{0, 0, 0, 0, 0};
  }
  const int level = WorkerLevelIndex(stored);
  if (level != stored && reportedLevels_.insert(shaftView.index).second)
    Log("worker level ", stored, " of shaft ", shaftView.index,
        " is outside the ability table; using level ", level);
  return workerAbilityInfos[static_cast<size_t>(level)];
}

// With 5 rows a stored 9 gives 4 and a stored -1 gives 0. The inner max keeps the upper bound from
// dropping below the lower one for an empty table, which std::clamp does not allow.
int UpgradeController::WorkerLevelIndex(int stored) const {
  const int last = static_cast<int>(workerAbilityInfos.size()) - 1;
  return std::clamp(stored, 0, std::max(last, 0));
}

// Level 1, or an id without digits, keeps the scene's model. Otherwise the id names the template,
// so "Lift3" loads "Prefabs/Lift/Lift3", and the instance copies the local transform of mainLift
// when there is one.
void UpgradeController::UpdateLift() {
  const std::string id = Keys::ItemInUse(Keys::Lift);
  if (upgrades::ItemLevel(id) <= 1) return;
  LiftView* lift = mine::Lift();
  if (!lift) return;
  Prefab prefab = Resources::Load("Prefabs/Lift/" + id);
  if (!prefab) return;
  BuildScope([&] {
    GameObject* obj = Instantiate(prefab, &lift->transform());
    if (!obj) return;
    if (lift->mainLift) {
      const Transform& main = lift->mainLift->transform();
      obj->transform().SetLocalPosition(main.localPosition());
      obj->transform().SetLocalRotation(main.localRotation());
      obj->transform().SetLocalScale(main.localScale());
    }
    if (auto* follower = obj->GetComponent<LiftFollowerView>()) follower->AssignToLift(*lift);
    obj->SetActive(true);
  });
}
