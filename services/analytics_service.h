// The one place the game reports what the player does, to two backends: the social network's
// app-event log (names only, dropped until its SDK has initialised) and the analytics SDK (named
// values, sent at once). The class-wide operations are the whole catalogue; the scene component
// initialises the social network's SDK once per process and reports each of its starts.
//
//   AnalyticsService::Report("share_button_clicked");
//   AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "not_available");
#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics_sdk.h"
#include "platform/engine.h"

class AnalyticsService : public eng::Component {
 public:
  // Social network app event, by name only.
  static void Report(const std::string& eventName);

  // Analytics events; parameters in the order the event lists them.
  static void Technical(const std::string& stepName);
  // Adds 1 to "level_count" first; the event carries the new count.
  static void LevelStart(const std::string& levelName, bool levelRandom);
  static void LevelFinish(bool win, const std::string& levelName, int32_t time, bool levelRandom);
  static void VideoAdsAvailable(const std::string& adType, const std::string& placement,
                                const std::string& result);
  static void VideoAdsStarted(const std::string& adType, const std::string& placement,
                              const std::string& result);
  static void VideoAdsWatched(const std::string& adType, const std::string& placement,
                              const std::string& result);
  static void RateUs(const std::string& reason, int32_t rateResult);

  // The shared "connection" value: any network reachability at the moment of the report.
  static bool Connection();

  void Awake() override;
  void Start() override;

 private:
  static void Send(const std::string& name, const eng::EventParams& params);
  static void VideoAds(const char* event, const std::string& adType, const std::string& placement,
                       const std::string& result);
};
