#include "mine/shaft_view.h"

#include <algorithm>
#include <string>

#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/bag_view.h"
#include "mine/mine_locator.h"
#include "mine/player_view.h"
#include "mine/worker_player_view.h"
#include "platform/prefs.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "upgrades/popup_state.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;

namespace {
struct Followers {
  std::vector<Ref<ShaftView>> shafts;  // in the order they started following; empty: left
  size_t holes = 0;
  bool stale = false;  // purchases came inside a batch: the badges are checked when it settles
  Connection purchase, settled;
  // Nobody follows: the list empties and the handlers leave the events.
  void Clear() {
    shafts.clear(), holes = 0, stale = false;
    purchase.Disconnect();
    settled.Disconnect();
  }
};
Followers& TheFollowers() {
  static Followers followers;
  return followers;
}
}  // namespace

void ShaftView::Start() { StartRoutine(StartUp()); }

void ShaftView::OnDisable() { Unfollow(); }

// Every shaft checks its badge on every purchase, so one handler does it for all of them, and
// inside a batch of purchases only once, when the batch settles.
void ShaftView::Follow() {
  Followers& f = TheFollowers();
  if (followSlot_ >= 0) return;
  if (f.shafts.size() == f.holes) {
    // The first follower: the handlers join the events now, behind whatever joined before.
    f.Clear();
    f.purchase = StoreManager::OnPurchaseComplete().Subscribe([](const std::string&, bool) {
      if (StoreManager::InBatch())
        TheFollowers().stale = true;
      else
        CheckFollowers();
    });
    f.settled = StoreManager::OnPurchasesSettled().Subscribe([] {
      if (!TheFollowers().stale) return;
      TheFollowers().stale = false;
      CheckFollowers();
    });
  } else if (2 * f.holes > f.shafts.size()) {
    std::erase_if(f.shafts, [](const Ref<ShaftView>& s) { return !s; });
    f.holes = 0;
    for (size_t i = 0; i < f.shafts.size(); ++i) f.shafts[i]->followSlot_ = static_cast<int32_t>(i);
  }
  followSlot_ = static_cast<int32_t>(f.shafts.size());
  f.shafts.emplace_back(this);
}

void ShaftView::Unfollow() {
  Followers& f = TheFollowers();
  const size_t slot = static_cast<size_t>(followSlot_);
  if (followSlot_ < 0 || slot >= f.shafts.size() || f.shafts[slot].get() != this) {
    followSlot_ = -1;
    return;
  }
  f.shafts[slot].reset();
  followSlot_ = -1;
  if (++f.holes == f.shafts.size()) f.Clear();
}

void ShaftView::ForgetFollowers() {
  Followers& f = TheFollowers();
  for (Ref<ShaftView>& s : f.shafts)
    if (s) s->followSlot_ = -1;
  f.Clear();
}

void ShaftView::CheckFollowers() {
  // One balance for all of them: checking a badge changes nothing in the store.
  const int balance = StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY);
  Followers& f = TheFollowers();
  for (size_t i = 0, n = f.shafts.size(); i < n && i < f.shafts.size(); ++i)
    if (ShaftView* s = f.shafts[i].get()) s->ShowBadge(balance);
}

const std::string& ShaftView::AbilityKey() const {
  if (abilityKeyIndex_ != index) {
    abilityKey_ = Keys::WorkerAbility(index);
    abilityKeyIndex_ = index;
  }
  return abilityKey_;
}

int ShaftView::LevelIndex() const {
  const int stored = Prefs::GetInt(AbilityKey());
  const UpgradeController* up = mine::Upgrades();
  return up ? up->WorkerLevelIndex(stored) : std::max(stored, 0);
}

void ShaftView::ShowLevel() {
  if (levelUpText) levelUpText->SetText(std::to_string(LevelIndex() + 1));
}

Routine ShaftView::StartUp() {
  Follow();
  ShowLevel();
  UpgradeController* up = mine::Upgrades();
  const WorkerAbilityInfoView info =
      up ? up->GetCurrentWorkerAbility(*this) : WorkerAbilityInfoView{};
  const int count = up ? info.miners : 0;
  CheckToEnableLevelUpNotification();
  for (int i = 0; i < count; ++i) {
    AddWorker(info);
    co_await Wait::pointOne;
  }
}

void ShaftView::OnPurchaseComplete(const std::string&, bool) { CheckToEnableLevelUpNotification(); }

void ShaftView::CheckToEnableLevelUpNotification() {
  ShowBadge(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY));
}

int ShaftView::StoredLevel() {
  // A key once in a store stays there (keys are never taken away): only a store this shaft has
  // not read from yet may need it made.
  PrefStore& store = Prefs::Store();
  if (keyStore_ == &store && keyStoreIndex_ == index) return store.GetInt(AbilityKey());
  keyStore_ = &store, keyStoreIndex_ = index;
  return Keys::GetIntCreating(AbilityKey());
}

void ShaftView::ShowBadge(int balance) {
  // The badge is switched once, to where it ends, and the level read once.
  const int stored = StoredLevel();
  UpgradeController* up = mine::Upgrades();
  bool shown = false;
  if (up) {
    const size_t level = static_cast<size_t>(up->WorkerLevelIndex(stored));
    const auto& table = up->workerAbilityInfos;
    if (level + 1 < table.size()) shown = balance >= table[level + 1].price;
  }
  mine::SetShown(levelUpNotification, shown);
}

void ShaftView::UpgradeWorker() {
  UpgradeController* up = mine::Upgrades();
  if (up && up->workerUpgradePopUp) up->workerUpgradePopUp->Open(*this);
}

void ShaftView::Upgrade(const WorkerAbilityInfoView& info) {
  StopAllRoutines();
  if (isActiveAndEnabled()) StartRoutine(UpgradeRoutine(info));
  ShowLevel();
}

Routine ShaftView::UpgradeRoutine(WorkerAbilityInfoView info) {
  const int newMiners = info.miners - static_cast<int>(workerPlayerViews.size());
  for (auto& w : workerPlayerViews) {
    if (!w) continue;
    w->walkingSpeed = info.walkingSpeed;
    w->miningSpeed = info.miningSpeed;
    if (w->playerView && w->playerView->bagView)
      w->playerView->bagView->capacity = static_cast<float>(info.capacity);
  }
  for (int i = 0; i < newMiners; ++i) {
    AddWorker(info);
    co_await Wait::pointOne;
  }
}

void ShaftView::AddWorker(const WorkerAbilityInfoView& info) {
  UpgradeController* up = mine::Upgrades();
  if (!up || !up->workerPrefab) return;
  // Hooks are held until the worker has its shaft, speeds and bag, then it wakes and starts.
  BuildScope([&] {
    GameObject* worker = Instantiate(up->workerPrefab);
    if (!worker) return;
    worker->transform().SetPosition(mine::WorldPosition(workerSpawnPoint, transform().position()));
    WorkerPlayerView* view = worker->GetComponent<WorkerPlayerView>();
    PlayerView* body = worker->GetComponent<PlayerView>();
    if (view) {
      view->walkingSpeed = info.walkingSpeed;
      view->miningSpeed = info.miningSpeed;
      view->playerView = body;
    }
    if (body) body->currentShaft = this;
    if (auto* bag = worker->GetComponentInChildren<BagView>(true))
      bag->capacity = static_cast<float>(info.capacity);
    if (view) workerPlayerViews.emplace_back(view);
    // Drawn with the shaft: out of view together.
    if (auto* culling = GetComponent<CullingGroup>()) culling->Adopt(*worker);
    worker->SetActive(true);
  });
}
