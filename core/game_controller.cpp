/*
 * Moves a level through the static flags in GlobalData: DoPlay sets isInGamePlay, reports the
 * start and raises OnGameStart, while DoGameOver clears it, sets isGameOver and reports the
 * finish. The flags outlive a scene load, so Awake clears three of them for the new scene. Replay
 * and revive both go through a reload of scene 0. The controller, the UI and the level may each be
 * absent, and the flags and reports are still handled.
 */
#include "core/game_controller.h"

#include <cmath>
#include <string>

#include "core/constants.h"
#include "core/controller.h"
#include "core/global_data.h"
#include "core/level_controller.h"
#include "services/analytics_service.h"
#include "ui/navigation.h"
#include "ui/ui_controller.h"

namespace {
// Scene 0 again behind the fading overlay (at once when no navigator is in the scene).
void ReloadWithFade() {
  if (Navigation* nav = Navigation::Instance.get())
    nav->LoadScene(0, true, 0.0f);
  else
    eng::SceneManager::LoadScene(0);
}
}  // namespace

eng::Event<>& GameController::OnGameStart() {
  static eng::Event<> event;
  return event;
}

void GameController::Awake() {
  GlobalData::isInPreGame = false;
  GlobalData::isInGamePlay = false;
  GlobalData::isGameOver = false;
}

void GameController::DoPlay() {
  Controller* c = Controller::self.get();
  UIController* ui = c ? c->uiController.get() : nullptr;
  if (ui && ui->colorPickerTutorial && ui->colorPickerTutorial->activeSelf()) return;
  // A second call during play changes nothing, so each play is reported and raised once.
  if (GlobalData::isInGamePlay) return;
  GlobalData::isInGamePlay = true;
  // The level's clock starts with play, so the finish report carries the real playing time.
  LevelController* level = c ? c->levelController.get() : nullptr;
  if (level) level->levelStartTime = eng::Time::unscaledTime();
  if (ui) ui->HideMenu();
  AnalyticsService::LevelStart(std::to_string(LevelController::GetCurrentLevelIndex()),
                               level && level->isRandom);
  OnGameStart().Raise();
}

void GameController::DoGameOver(bool win, bool ignoreGOCheck) {
  // With ignoreGOCheck the whole finish runs again, the report and IncreaseLevel included.
  if (GlobalData::isGameOver && !ignoreGOCheck) return;
  GlobalData::isInGamePlay = false;
  GlobalData::isGameOver = true;
  Controller* c = Controller::self.get();
  LevelController* level = c ? c->levelController.get() : nullptr;
  if (level) level->win = win;
  int seconds = 0;
  if (level) {
    // Whole seconds, the fraction dropped: 12.9 counts as 12.
    seconds = static_cast<int>(std::abs(eng::Time::unscaledTime() - level->levelStartTime));
  }
  // Sent before IncreaseLevel below, so the index is that of the level just played.
  AnalyticsService::LevelFinish(win, std::to_string(LevelController::GetCurrentLevelIndex()),
                                seconds, level && level->isRandom);
  UIController* ui = c ? c->uiController.get() : nullptr;
  if (ui) ui->ShowGameOver();
  if (win && level) level->IncreaseLevel();
  if (ui) {
    ui->ShowCrossHair(false, 0, nullptr);
    if (win && ui->winParticle) ui->winParticle->SetActive(true);
  }
}

eng::Routine GameController::WaitAndShowGameOver(bool win) {
  co_await Wait::point5;
  DoGameOver(win, true);
}

void GameController::DoReset() {
  GlobalData::isInPreGame = false;
  GlobalData::isInGamePlay = false;
  GlobalData::isGameOver = false;
}

void GameController::DoReplay() { ReloadWithFade(); }

void GameController::DoRevive() {
  AnalyticsService::Report("revival_scene");
  GlobalData::isInPause = false;
  // Neither Awake nor DoReset clears this flag, so the reloaded scene can still read it.
  GlobalData::isReviveTaken = true;
  eng::Time::SetTimeScale(1.0f);
  ReloadWithFade();
}
