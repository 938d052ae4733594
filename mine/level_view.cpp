#include "mine/level_view.h"

#include "core/controller.h"
#include "core/level_controller.h"
#include "upgrades/upgrade_controller.h"

void LevelView::Awake() {
  Controller* c = Controller::self.get();
  if (!c) return;
  if (c->levelController) c->levelController->currentLevelView = this;
  if (c->upgradeController) c->upgradeController->InitialiseAllShaft();
}
