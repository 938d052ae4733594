/*
 * Keeps the running score in memory and the best score in the preferences, and writes both to the
 * labels of the play and game-over screens. The static label functions find their screen through
 * its Instance and do nothing without one, so callers need no check. Labels are written when a
 * number changes and again when a screen is enabled, which covers changes made while it was
 * hidden.
 */
#include "ui/score_manager.h"

#include <cmath>
#include <sstream>

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/social_service.h"
#include "ui/ui_game_play.h"

using namespace eng;

namespace {
// A double as plain decimal: no grouping, no fixed decimals (120 reads "120").
std::string Plain(double v) {
  std::ostringstream s;
  // The default six digits would print 1234567 as 1.23457e+06; fifteen hold any int32 score in
  // full.
  s.precision(15);
  s << v;
  return s.str();
}

void Write(const Ref<Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

void ScoreManager::IncreaseScore(int32_t) {
  // A refused step leaves score unchanged, which is how SaleScore notices it.
  if (!UIGamePlay::Instance) return;
  score += kStep;
  UIGamePlayScore::UpdateCurrentScore(score);
}

int32_t ScoreManager::GetBestScore() { return Prefs::GetInt(Keys::best_score_key); }

void ScoreManager::SetBestScore(const std::function<void(bool)>& isToCelebrate) {
  // With 50 stored, a score of 50 ends here, while 60 is reported and stored.
  if (GetBestScore() >= score) return;
  SocialService::SetScore(score);
  // Stored before the callback, because SaleScore's callback reads the best score back for its
  // label.
  Prefs::SetInt(Keys::best_score_key, score);
  if (score > kCelebrateAbove && isToCelebrate) isToCelebrate(true);
}

Routine ScoreManager::CelebrateBestScore() {
  // Set before the wait, so another best within the four seconds does not start a second
  // celebration.
  isCelebrated = true;
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySound(s->celebrate);
  co_await PV::wait_4s;
}

Routine ScoreManager::HideCelebration() { co_await NextFrame{}; }

Text* UIGamePlayScore::UpdateCurrentScore(double score) {
  UIGamePlayScore* ui = Instance.get();
  if (!ui) return nullptr;
  Write(ui->currentScoreText, Plain(score));
  return ui->currentScoreText.get();
}

Text* UIGamePlayScore::UpdateBestScore(int32_t score) {
  UIGamePlayScore* ui = Instance.get();
  if (!ui) return nullptr;
  Write(ui->bestScoreText, std::to_string(score));
  return ui->bestScoreText.get();
}

Text* UIGameOverScore::UpdateCurrentScore(double score) {
  UIGameOverScore* ui = Instance.get();
  if (!ui) return nullptr;
  Write(ui->currentScoreText, Plain(score));
  Write(ui->currentScoreText2, Plain(score));
  return ui->currentScoreText.get();
}

Text* UIGameOverScore::UpdateBestScore(int32_t score) {
  UIGameOverScore* ui = Instance.get();
  if (!ui) return nullptr;
  const std::string s = "BEST " + std::to_string(score);
  Write(ui->bestScoreText, s);
  Write(ui->bestScoreText2, s);
  return ui->bestScoreText.get();
}

void UIScoreLabels::OnEnable() {
  // The component found here only tells which screen this is; the text goes to the registered
  // Instance.
  if (GetComponent<UIGamePlayScore>()) {
    UIGamePlayScore::UpdateCurrentScore(ScoreManager::score);
    UIGamePlayScore::UpdateBestScore(ScoreManager::GetBestScore());
  }
  if (GetComponent<UIGameOverScore>()) {
    UIGameOverScore::UpdateCurrentScore(ScoreManager::score);
    UIGameOverScore::UpdateBestScore(ScoreManager::GetBestScore());
  }
}
