/*
 * Registers the level before asking for the shafts to be initialised, so that code run from
 * InitialiseAllShaft can already reach this view through the LevelController.
 */
#include "mine/level_view.h"

#include "core/controller.h"
#include "core/level_controller.h"
#include "platform/log.h"
#include "upgrades/upgrade_controller.h"

void LevelView::Awake() {
  Controller* c = Controller::self.get();
  GS_CHECK(c, "LevelView on " << gameObject().name()
                              << " woke before the locator: build the Controller first");
  if (!c) return;
  if (c->levelController) c->levelController->currentLevelView = this;
  if (c->upgradeController) c->upgradeController->InitialiseAllShaft();
}
