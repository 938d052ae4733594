#include "services/analytics_service.h"

#include "platform/log.h"

void AnalyticsService::LevelStart(const std::string& levelName, bool isRandom) {
  eng::Log("analytics: level_start ", levelName, isRandom ? " (random)" : "");
}

void AnalyticsService::LevelFinish(bool win, const std::string& levelName, int seconds,
                                   bool isRandom) {
  eng::Log("analytics: level_finish ", levelName, win ? " win" : " loss", " ", seconds, "s",
           isRandom ? " (random)" : "");
}

void AnalyticsService::SendSocialEvent(const std::string& name) { eng::Log("social: ", name); }
