/*
 * Decides when the rating prompt is due and animates it. IsToShowDailyRating answers and leaves
 * the showing to its caller, through ShowRatingPopUp, which stamps the time and runs StartToOpen.
 * Rate and Close each report to analytics and run StartToClose; Rate also sets the flag that stops
 * later prompts.
 */
#include "services/rate_service.h"

#include "core/constants.h"
#include "core/level_controller.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "services/analytics_service.h"
#include "toolkit/actions.h"

using namespace eng;

bool RateService::IsAlreadyRated() { return Prefs::GetInt(ALREADY_RATED) != 0; }

void RateService::SetFlagToRate() { Prefs::SetInt(ALREADY_RATED, 1); }

std::string RateService::StorePage() {
  return CONSTANT::STORE_PAGE_PREFIX + Application::identifier();
}

void RateService::RateAction() { Application::OpenURL(StorePage()); }

void RateService::SaveCurrentTime(const std::string& key) {
  Prefs::SetString(key, TimeStamp::Now());
}

std::optional<LocalDateTime> RateService::GetTime(const std::string& timeString) {
  return TimeStamp::Parse(timeString);
}

bool RateService::IsToShowDailyRating() {
  if (++RATE_SHOW_COUNT < 1) return false;
  if (IsAlreadyRated()) return false;
  const std::string stored = Prefs::GetString(DAILY_RATE_TIME);
  // With the default of 3 this holds at level index 4 alone, whatever the stored time says; at
  // other indices the elapsed time decides. The flag switches Reason() to the level text.
  if (LevelController::GetCurrentLevelIndex() == afterNumOFLevelShowRateUs + 1) {
    isLevelRateShowing = true;
    return true;
  }
  const auto stamp = GetTime(stored);
  if (!stamp) {
    SaveCurrentTime(DAILY_RATE_TIME);
    return false;
  }
  const double seconds = TimeStamp::SecondsSince(*stamp);
  // An age of 7200 seconds counts as 2.0 here, or as 7200 with debug on.
  const double elapsed = debug ? seconds : seconds / 3600.0;
  return elapsed >= MAX_HOURS_TO_SHOW_DAILY_RATE;
}

void RateService::ShowRatingPopUp() {
  SaveCurrentTime(DAILY_RATE_TIME);
  StartRoutine(StartToOpen());
}

void RateService::Rate() {
  AnalyticsService::RateUs(Reason(), 5);
  SetFlagToRate();
  StartRoutine(StartToClose());
  RateAction();
}

void RateService::Close() {
  if (AdService* ads = AdService::Instance.get()) ads->CheckToShowFullScreenAd();
  AnalyticsService::RateUs(Reason(), 0);
  StartRoutine(StartToClose());
}

void RateService::FadePanel(float alpha) {
  if (!panel) return;
  // The exact comparison works because callers pass the literals 1.0f and 0.0f.
  if (alpha == 1.0f) {  // a fade to fully shown starts from nothing
    Color c = panel->GetColor();
    c.w = 0.0f;
    panel->SetColor(c);
  }
  StartRoutine(Actions::FadeTo(*panel, alpha, kFadeDuration));
}

Routine RateService::StartToOpen() {
  if (popUpBox) popUpBox->SetActive(true);
  if (canvas) canvas->SetActive(true);
  FadePanel(1.0f);
  if (popUpBox) {
    popUpBox->transform().SetLocalScale(kHiddenScale);
    co_await Actions::ZoomTo(*popUpBox, kOvershootScale, kZoomDuration);
    // Not awaited, so isOpen turns true once the overshoot ends, while the box still settles back.
    // The box is tested again because it may vanish during the wait.
    if (popUpBox) StartRoutine(Actions::ZoomTo(*popUpBox, kRestScale, kZoomDuration));
  }
  isOpen = true;
}

Routine RateService::StartToClose() {
  FadePanel(0.0f);
  if (popUpBox) co_await Actions::ZoomTo(*popUpBox, kOvershootScale, kZoomDuration);
  if (popUpBox) co_await Actions::ZoomTo(*popUpBox, kHiddenScale, kZoomDuration);
  // The canvas goes off after the two zooms of 0.2 seconds each; earlier, it would cut off the
  // fade and the shrinking box.
  if (canvas) canvas->SetActive(false);
  isOpen = false;
}
