/*
 * Chooses between the win and the fail objects each time the screen is enabled, so the level's win
 * flag must be set before that. With no controller or no level, the fail set shows.
 */
#include "ui/ui_game_over.h"

#include "core/controller.h"
#include "core/level_controller.h"

using namespace eng;

void UIGameOver::OnEnable() {
  Controller* c = Controller::self.get();
  LevelController* level = c ? c->levelController.get() : nullptr;
  const bool win = level && level->win;
  for (const Ref<GameObject>& o : {winButton, winLabel, unlockScreenUI})
    if (o) o->SetActive(win);
  for (const Ref<GameObject>& o : {failLabel, failButton})
    if (o) o->SetActive(!win);
}
