#include "ui/score_manager.h"

#include "core/constants.h"
#include "platform/prefs.h"
#include "services/social_service.h"

int32_t ScoreManager::GetBestScore() { return eng::Prefs::GetInt(Keys::best_score_key); }

void ScoreManager::SetBestScore(const std::function<void(bool)>& isToCelebrate) {
  if (GetBestScore() >= score) return;
  SocialService::SetScore(score);
  eng::Prefs::SetInt(Keys::best_score_key, score);
  if (score > 5 && isToCelebrate) isToCelebrate(true);
}
