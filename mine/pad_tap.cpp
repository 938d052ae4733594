/*
 * Turns two pad buttons into pointer taps, asking in a fixed order who gets the press. An open
 * modal pop-up takes it first and ends the search, then a shown upgrade pop-up with a matching
 * button. After that A alone goes on to the board button nearest the miner. Taps go through the
 * event system at the button's centre.
 */
#include "mine/pad_tap.h"

#include <limits>

#include "core/controller.h"
#include "mine/player_controller.h"
#include "mine/player_view.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "ui/pop_up.h"
#include "upgrades/lift_upgrade_pop_up_view.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/upgrade_controller.h"
#include "upgrades/worker_upgrade_pop_up.h"

using namespace eng;

namespace {
// Corners 0 and 2 are diagonally opposite, so half their sum is the centre: (100, 40) and (300,
// 120) give (200, 80).
Vec2 Centre(const RectTransform& rt) {
  Vec3 c[4];
  rt.GetWorldCorners(c);
  return RectTransformUtility::WorldToScreenPoint(nullptr, (c[0] + c[2]) * 0.5f);
}
}  // namespace

void PadTap::Update() {
  const bool a = Input::GetPadButtonDown(PadButton::South);
  const bool b = Input::GetPadButtonDown(PadButton::East);
  if (!a && !b) return;
  if (PopUp* p = PopUp::Instance.get(); p && p->IsOpen()) {
    if (a) p->Submit();
    if (b) p->Cancel();
    return;
  }
  // An upgrade pop-up in front: A presses its UPGRADE, B its close button.
  if (Button* button = UpgradePopUpButton(a ? "Upgrade" : "Close")) return Tap(*button);
  if (!a) return;
  Controller* c = Controller::self.get();
  PlayerController* pc = c ? c->playerController.get() : nullptr;
  PlayerView* player = pc ? pc->selfPlayer.get() : nullptr;
  Camera* cam = Camera::main();
  if (!player || !cam) return;
  const Vec3 p = cam->WorldToScreenPoint(player->transform().position());
  if (Button* button = NearestButton(Vec2(p.x, p.y))) Tap(*button);
}

Button* PadTap::UpgradePopUpButton(const char* name) {
  Controller* c = Controller::self.get();
  UpgradeController* up = c ? c->upgradeController.get() : nullptr;
  if (!up) return nullptr;
  Component* shown = nullptr;
  // Later checks overwrite earlier ones, so if several are shown the lift's pop-up goes before the
  // player's, and that before the worker's.
  if (WorkerUpgradePopUp::IsShown()) shown = up->workerUpgradePopUp.get();
  if (PlayerUpgradePopUpView::IsShown()) shown = up->playerUpgradePopUpView.get();
  if (LiftUpgradePopUpView::IsShown()) shown = up->liftUpgradePopUpView.get();
  if (!shown) return nullptr;
  for (Button* button : shown->gameObject().GetComponentsInChildren<Button>())
    if (button->gameObject().name() == name && button->IsInteractable()) return button;
  return nullptr;
}

Button* PadTap::NearestButton(const Vec2& screen) const {
  if (!boards) return nullptr;
  Button* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const Vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  for (Button* button : boards->GetComponentsInChildren<Button>()) {
    RectTransform* rt = button->GetComponent<RectTransform>();
    if (!rt || !button->IsInteractable()) continue;
    const Vec2 at = Centre(*rt);
    // A button whose centre is off the screen is skipped, however near it is, so the miner cannot
    // press what the player does not see.
    if (at.x < 0.0f || at.y < 0.0f || at.x > size.x || at.y > size.y) continue;
    const float d = glm::length(at - screen);
    // The strict comparison keeps the first of two equally near buttons.
    if (d < bestDistance) bestDistance = d, best = button;
  }
  return best;
}

void PadTap::Tap(Button& button) {
  EventSystem* es = EventSystem::current();
  RectTransform* rt = button.GetComponent<RectTransform>();
  if (!es || !rt) return;
  const Vec2 at = Centre(*rt);
  constexpr int kPadPointer = 90;  // a finger of its own, never one the screen reports
  // Down and up share one pointer id and one position, so they pair up as a single press in place.
  es->PointerDown(kPadPointer, at);
  es->PointerUp(kPadPointer, at);
}
