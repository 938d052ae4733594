// Short ways to the controllers and level parts the mine's views reach through the locator.
// Each returns nullptr when the link is missing, so callers can do nothing silently.
#pragma once

#include "core/controller.h"
#include "core/currency_controller.h"
#include "core/effect_controller.h"
#include "core/level_controller.h"
#include "mine/level_view.h"
#include "mine/lift_view.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/upgrade_controller.h"

namespace mine {

inline Controller* Locator() { return Controller::self.get(); }
inline LevelView* Level() {
  Controller* c = Locator();
  LevelController* lc = c ? c->levelController.get() : nullptr;
  return lc ? lc->currentLevelView.get() : nullptr;
}
inline LiftView* Lift() {
  LevelView* l = Level();
  return l ? l->liftView.get() : nullptr;
}
inline EffectController* Effects() {
  Controller* c = Locator();
  return c ? c->effectController.get() : nullptr;
}
inline CurrencyController* Currency() {
  Controller* c = Locator();
  return c ? c->currencyController.get() : nullptr;
}
inline TutorialController* Tutorial() {
  Controller* c = Locator();
  return c ? c->tutorialController.get() : nullptr;
}
inline UpgradeController* Upgrades() {
  Controller* c = Locator();
  return c ? c->upgradeController.get() : nullptr;
}
// Shows pooled effect `effect` at `position`; nullptr without an effect controller.
inline eng::GameObject* ShowEffect(const eng::Vec3& position, PooledEffect::Index effect) {
  EffectController* e = Effects();
  return e ? e->Show(position, effect) : nullptr;
}
inline eng::Vec3 WorldPosition(const eng::Ref<eng::GameObject>& o, const eng::Vec3& fallback) {
  return o ? o->transform().position() : fallback;
}
inline void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace mine
