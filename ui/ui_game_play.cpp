/*
 * Writes the play screen's counters and answers the page messages by name. The enemy line is
 * refreshed on enabling and again at the start, each time read afresh from the level; the score
 * comes from the score manager's static total, and the hit points are handed in by the caller.
 */
#include "ui/ui_game_play.h"

#include <algorithm>
#include <string>

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/global_data.h"
#include "core/level_controller.h"
#include "core/store_manager.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "ui/score_manager.h"

using namespace eng;

void UIGamePlay::OnEnable() {
  Instance = this;
  UpdateEnemyStatus();
}

void UIGamePlay::Start() {
  StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY);
  GlobalData::isInGamePlay = true;
  AdService::HideBanner();
  UpdateEnemyStatus();
}

void UIGamePlay::OnMessage(std::string_view name, const MessageArg& arg) {
  if (name == "OnUIDisabling") {
    const auto* cb = std::get_if<MessageCallback>(&arg);
    // A message that carries no callback is passed on as an empty one, which the handler tests
    // before calling.
    OnUIDisabling(cb ? *cb : MessageCallback());
  } else if (name == "OnExit") {
    OnExit();
  }
}

void UIGamePlay::UpdateEnemyStatus() {
  if (!enemyRemaining) return;
  Controller* c = Controller::self.get();
  LevelController* level = c ? c->levelController.get() : nullptr;
  // With no controller or level the label keeps its last text. Otherwise it reads killed over
  // total, so 3 of 10 shows as "3/10".
  if (!level) return;
  enemyRemaining->SetText(std::to_string(level->currentKilledEnemies) + "/" +
                          std::to_string(level->totalEnemies));
}

void UIGamePlay::UpdateHp(float hp) {
  // 45 hit points fill 0.45 of the bar; 150 fill it completely and a negative value empties it.
  if (playerHpFill) playerHpFill->fillAmount = std::clamp(hp / 100.0f, 0.0f, 1.0f);
}

void UIGamePlay::UpdateScore() {
  if (score) score->SetText(std::to_string(ScoreManager::score));
}

void UIGamePlay::OnUIDisabling(const MessageCallback& finished) {
  if (finished) finished(true);
}

void UIGamePlay::GoToGameOver() {
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySound(s->button);
}

void UIGamePlay::OnExit() {
  if (isFinished) isFinished(true);
}
