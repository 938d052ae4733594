/*
 * Turns game events into calls on two SDKs. Report passes a bare name to the social SDK, while the
 * other event methods build a parameter list and go through Send to the analytics SDK. The three
 * video ad methods differ only in event name and share VideoAds, which adds the connection state.
 * The level events share a stored count that LevelStart raises and LevelFinish only reads. Awake
 * brings up the social SDK, and until that has succeeded Report does nothing.
 */
#include "services/analytics_service.h"

#include "core/cmath.h"
#include "core/constants.h"
#include "core/level_controller.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/social_sdk.h"

using namespace eng;

namespace {
// Used for the log lines only; the events carry the bool itself.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void AnalyticsService::Report(const std::string& eventName) {
  SocialSdk& sdk = SocialSdk::Get();
  if (!sdk.IsInitialised()) return;  // nothing is queued for later
  sdk.LogAppEvent(eventName);
}

void AnalyticsService::Send(const std::string& name, const EventParams& params) {
  AnalyticsSdk& sdk = AnalyticsSdk::Get();
  sdk.ReportEvent(name, params);
  // Flushes after each event, so that none waits in the buffer for a later one.
  sdk.SendEventsBuffer();
}

bool AnalyticsService::Connection() {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

void AnalyticsService::Technical(const std::string& stepName) {
  Send("technical", EventParams().Add("step_name", stepName));
}

void AnalyticsService::LevelStart(const std::string& levelName, bool levelRandom) {
  // Held at the end of the range: a stored count one short of wrapping must not wrap.
  const int32_t count = SaturatingAdd(Prefs::GetInt(Keys::level_count), 1);
  // Stored before the event goes out, so the matching LevelFinish reads the same number: a stored
  // 4 becomes 5 here, and both events carry 5.
  Prefs::SetInt(Keys::level_count, count);
  Log("analytics_service: LevelStart: levelName: ", levelName,
      " level_random: ", TrueFalse(levelRandom), " count ", count);
  Send("level_start", EventParams()
                          .Add("level_number", LevelController::GetCurrentLevelIndex())
                          .Add("level_name", levelName)
                          .Add("level_random", levelRandom)
                          .Add("level_count", count));
}

void AnalyticsService::LevelFinish(bool win, const std::string& levelName, int32_t time,
                                   bool levelRandom) {
  // Read without adding, since the attempt was already counted by LevelStart.
  const int32_t count = Prefs::GetInt(Keys::level_count);
  Send("level_finish", EventParams()
                           .Add("level_number", LevelController::GetCurrentLevelIndex())
                           .Add("result", win ? "win" : "lose")
                           .Add("level_name", levelName)
                           .Add("time", time)
                           .Add("level_random", levelRandom)
                           .Add("level_count", count));
  Log("analytics_service: LevelFinish: levelName: ", levelName,
      " level_random: ", TrueFalse(levelRandom), " count ", count);
}

// The event name serves both as the log text and as the name sent, so the two cannot drift apart.
// Connection is asked at this moment and not cached.
void AnalyticsService::VideoAds(const char* event, const std::string& adType,
                                const std::string& placement, const std::string& result) {
  Log("analytics_service: ", event, " ", adType, " ", placement, " ", result);
  Send(event, EventParams()
                  .Add("ad_type", adType)
                  .Add("placement", placement)
                  .Add("result", result)
                  .Add("connection", Connection()));
}

void AnalyticsService::VideoAdsAvailable(const std::string& adType, const std::string& placement,
                                         const std::string& result) {
  VideoAds("video_ads_available", adType, placement, result);
}

void AnalyticsService::VideoAdsStarted(const std::string& adType, const std::string& placement,
                                       const std::string& result) {
  VideoAds("video_ads_started", adType, placement, result);
}

void AnalyticsService::VideoAdsWatched(const std::string& adType, const std::string& placement,
                                       const std::string& result) {
  VideoAds("video_ads_watch", adType, placement, result);
}

void AnalyticsService::RateUs(const std::string& reason, int32_t rateResult) {
  Send("rate_us", EventParams().Add("show_reason", reason).Add("rate_result", rateResult));
  Log("analytics_service: rate_us");
}

void AnalyticsService::Awake() {
  SocialSdk& sdk = SocialSdk::Get();
  // The SDK outlives this component, so a later Awake finds it ready and only activates the app.
  // "game_start" is therefore logged on the initialising path alone.
  if (sdk.IsInitialised()) {
    sdk.ActivateApp();
    return;
  }
  sdk.Initialise(
      [] {
        SocialSdk& s = SocialSdk::Get();
        // Completion does not imply success, so the state is asked again before any call that
        // needs a working SDK.
        if (!s.IsInitialised()) {
          Log("analytics_service: the social network SDK did not initialise; its events are "
              "dropped");
          return;
        }
        s.ActivateApp();
        s.LogAppEvent("game_start");
      },
      [](bool) {});
}

// Sends one technical step each time the component starts, through the analytics SDK, so it does
// not depend on the initialisation begun in Awake.
void AnalyticsService::Start() { Technical("appsflyer_loading"); }
