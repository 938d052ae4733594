/*
 * Keeps the offer flags and the gift stamp in the preferences and works out the wait for the next
 * free gift from them. The functions are static, so they work without a registered service, which
 * only supplies its own interval.
 */
#include "services/incentive_service.h"

#include <algorithm>

#include "core/constants.h"
#include "platform/prefs.h"
#include "ui/score_manager.h"

using namespace eng;

namespace {
constexpr const char* kLiked = "incentive_is_liked";
}  // namespace

void IncentiveService::SaveCurrentTime(const std::string& key) {
  Prefs::SetString(key, TimeStamp::Now());
}

std::optional<LocalDateTime> IncentiveService::GetTime(const std::string& timeString) {
  return TimeStamp::Parse(timeString);
}

void IncentiveService::SetFlagToFirstTimeOffer() { Prefs::SetInt(Keys::FIRST_TIME_OFFER, 1); }

bool IncentiveService::IsToGiveStar() { return ScoreManager::score % 10 == 0; }

bool IncentiveService::IsFBLiked() { return Prefs::GetInt(kLiked) == 1; }

void IncentiveService::SetFlagToFBLiked() { Prefs::SetInt(kLiked, 1); }

double IncentiveService::FreeGiftInterval() {
  IncentiveService* s = Instance.get();
  return s ? s->freeGiftInterval : kDefaultFreeGiftInterval;
}

double IncentiveService::SecondsToNextFreeGift() {
  const auto stamp = GetTime(Prefs::GetString(Keys::DAILY_OFFER_TIME));
  if (!stamp) return 0.0;
  double elapsed = TimeStamp::SecondsSince(*stamp);
  // Asking can therefore write: with a stamp in the future, even IsFreeGiftDue restarts the wait.
  if (elapsed < 0.0) {
    SaveCurrentTime(Keys::DAILY_OFFER_TIME);
    elapsed = 0.0;
  }
  // With the default of 86400 s, an age of 3600 leaves 82800, and an age of 90000 gives -3600,
  // held at 0.
  return std::max(0.0, FreeGiftInterval() - elapsed);
}

bool IncentiveService::IsFreeGiftDue() { return SecondsToNextFreeGift() <= 0.0; }
