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

void ShaftView::Start() { StartRoutine(StartUp()); }

void ShaftView::OnDisable() { purchase_.Disconnect(); }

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
  Ref<ShaftView> self(this);
  purchase_ = StoreManager::OnPurchaseComplete().Subscribe([self](const std::string& id, bool ok) {
    if (self) self->OnPurchaseComplete(id, ok);
  });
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
  // Every shaft checks on every purchase: the badge is switched once, to where it ends, and the
  // level read once.
  const int stored = Keys::GetIntCreating(AbilityKey());
  UpgradeController* up = mine::Upgrades();
  bool shown = false;
  if (up) {
    const size_t level = static_cast<size_t>(up->WorkerLevelIndex(stored));
    const auto& table = up->workerAbilityInfos;
    if (level + 1 < table.size())
      shown = StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY) >= table[level + 1].price;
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
