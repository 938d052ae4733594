/*
 * Shared steps of the upgrade pop-ups. PopUpShown and PopUpHidden form a pair: the pop-up keeps
 * the connection the first returns and hands it to the second, which ends the subscription.
 * SetShown and SetText skip empty references, so a pop-up can pass nullptr for a part it lacks.
 */
#include "upgrades/upgrade_screen.h"

#include <algorithm>
#include <cctype>

#include "core/constants.h"
#include "core/controller.h"
#include "core/store_manager.h"
#include "platform/particles.h"
#include "platform/ui.h"
#include "ui/modal_layers.h"
#include "ui/ui_controller.h"

using namespace eng;

namespace upgrades {

int ItemLevel(const std::string& id) {
  // The unsigned char parameter matters: std::isdigit is undefined for negative char values.
  auto first = std::find_if(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
  int n = 0;
  for (auto it = first; it != id.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
    n = n * 10 + (*it - '0');
    // Stops a long run of digits from overflowing: n is at most 1000000 before a multiplication,
    // so it peaks at 10000009.
    if (n > 1000000) break;
  }
  return n;
}

namespace {
UIController* Ui() {
  Controller* c = Controller::self.get();
  return c ? c->uiController.get() : nullptr;
}
}  // namespace

void PlayConfetti() {
  UIController* ui = Ui();
  ParticleSystem* confetti = ui ? ui->confetti.get() : nullptr;
  if (!confetti) return;
  // Clearing first removes particles of a burst still in the air, so a second upgrade in quick
  // succession starts afresh.
  confetti->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  confetti->Play();
}

void ShowTargetIndicators(bool show) {
  if (UIController* ui = Ui()) SetShown(ui->targetIndicatorCanvas, show);
}

int CoinBalance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }

void SetShown(const Ref<GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(const Ref<Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}

Connection PopUpShown(Component& popUp, bool& flag, const char* layer, const Ref<GameObject>& stage,
                      std::function<void()> refreshButton) {
  flag = true;
  ModalLayers::Shown(popUp, layer);
  SetShown(stage, true);
  // The event's arguments are ignored; the callback is expected to read the balance again.
  return StoreManager::OnPurchaseComplete().Subscribe(
      [refresh = std::move(refreshButton)](const std::string&, bool) { refresh(); });
}

void PopUpHidden(const Component& popUp, bool& flag, const Ref<GameObject>& stage,
                 Connection& wallet) {
  flag = false;
  ModalLayers::Hidden(popUp);
  SetShown(stage, false);
  wallet.Disconnect();
}

void ClosePopUp(Component& popUp) {
  ShowTargetIndicators(true);
  // Switching the object off leads to the pop-up's OnDisable, where PopUpHidden undoes the rest.
  popUp.gameObject().SetActive(false);
}

void ShowBuyButton(const Ref<GameObject>& canBuy, const Ref<GameObject>& cannotBuy, bool offered,
                   int price) {
  if (!offered) {
    SetShown(canBuy, false);
    SetShown(cannotBuy, false);
    return;
  }
  // An exact match is enough: 100 coins buy a price of 100.
  const bool afford = CoinBalance() >= price;
  SetShown(canBuy, afford);
  SetShown(cannotBuy, !afford);
}

// Browsing starts at owned + 1. With owned 2 and top 5, level 3 shows only next, 4 shows both and
// 5 only prev. With owned 5, browsed is 6 and neither shows.
void ShowArrows(const Ref<GameObject>& next, const Ref<GameObject>& prev, int browsed, int owned,
                int top) {
  SetShown(next, browsed < top);
  SetShown(prev, browsed != owned + 1);
}

GameObject* Hang(const Prefab& prefab, Transform& point) {
  GameObject* item = nullptr;
  // Placed and on its layer before it wakes.
  BuildScope([&] {
    item = Instantiate(prefab, &point);
    if (!item) return;
    Transform& t = item->transform();
    t.SetLocalPosition(Vec3(0.0f));
    t.SetLocalRotation(IdentityQuat());
    t.SetLocalScale(Vec3(1.0f));
    item->SetLayerRecursively(point.gameObject().layer());
    item->SetActive(true);
  });
  return item;
}

void Remove(Ref<GameObject>& item) {
  if (GameObject* o = item.get()) {
    o->SetActive(false);
    Destroy(*o);
  }
  item.reset();
}

}  // namespace upgrades
