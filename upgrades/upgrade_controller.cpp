#include "upgrades/upgrade_controller.h"

#include <algorithm>
#include <cctype>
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

using namespace eng;

namespace {
ShaftView* ShaftAt(LevelView& level, int i) {
  if (i < 0 || static_cast<size_t>(i) >= level.shaftViews.size()) return nullptr;
  return level.shaftViews[static_cast<size_t>(i)].get();
}
void Show(ShaftView* shaft, Ref<GameObject> ShaftView::*part, bool on) {
  if (shaft) mine::SetShown(shaft->*part, on);
}
// The first run of decimal digits in an item id ("Lift3" -> 3); 0 without digits.
int ItemLevel(const std::string& id) {
  auto first = std::find_if(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
  int n = 0;
  for (auto it = first; it != id.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
    n = n * 10 + (*it - '0');
    if (n > 1000000) break;
  }
  return n;
}
}  // namespace

int UpgradeController::GetShaftCount() const {
  return std::clamp(Keys::GetIntCreating(shaft_index), 0, std::max(maxShafts, 0));
}

int UpgradeController::GetWorkerLevel(const ShaftView& shaftView) const {
  const int last = std::max(static_cast<int>(workerAbilityInfos.size()) - 1, 0);
  return std::clamp(eng::Prefs::GetInt(Keys::WorkerAbility(shaftView.index)), 0, last);
}

void UpgradeController::InitialiseAllShaft() {
  const int n = GetShaftCount();
  for (int i = 1; i <= n; ++i) AddNewShaft(i);
  LevelView* level = mine::Level();
  if (!level) return;
  ShaftView* deepest = ShaftAt(*level, n);
  Show(deepest, &ShaftView::bottomSoil, true);
  Show(deepest, &ShaftView::newShaftButton, n < maxShafts);
}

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
  AddNewShaft(n + 1);
  LevelView* level = mine::Level();
  if (!level) return;
  Show(ShaftAt(*level, n + 1), &ShaftView::bottomSoil, true);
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
    if (!shaft) return;
    shaft->index = index;
    LiftView* lift = level->liftView.get();
    if (shaft->collectionBoxView && shaft->collectionBoxView->goldEffectView && lift)
      shaft->collectionBoxView->goldEffectView->target = lift->liftParticlePoint;
    mine::SetShown(shaft->newShaftButton, false);
    float y = ShaftPlacement::kFirstY;
    if (index > 0) {
      ShaftView* above = ShaftAt(*level, index - 1);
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
    level->shaftViews.emplace_back(shaft);
    obj->SetActive(true);
  });
  return shaft;
}

int UpgradeController::GetShaftPrice(const ShaftView& shaftView) const {
  return PriceAt(shaftView.index + 1);
}

WorkerAbilityInfoView UpgradeController::GetCurrentWorkerAbility(const ShaftView& shaftView) {
  const int stored = Keys::GetIntCreating(Keys::WorkerAbility(shaftView.index));
  if (workerAbilityInfos.empty()) {
    if (reportedLevels_.insert(shaftView.index).second)
      Log("worker ability table is empty; shaft ", shaftView.index, " gets no workers");
    return WorkerAbilityInfoView{0, 0, 0, 0, 0};
  }
  const int last = static_cast<int>(workerAbilityInfos.size()) - 1;
  const int level = std::clamp(stored, 0, last);
  if (level != stored && reportedLevels_.insert(shaftView.index).second)
    Log("worker level ", stored, " of shaft ", shaftView.index,
        " is outside the ability table; using level ", level);
  return workerAbilityInfos[static_cast<size_t>(level)];
}

void UpgradeController::UpdateLift() {
  const std::string id = Keys::ItemInUse(Keys::Lift);
  if (ItemLevel(id) <= 1) return;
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
