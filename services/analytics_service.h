// The game's analytics reports. Forwards to the installed analytics and social-network backends.
#pragma once

#include <string>

class AnalyticsService {
 public:
  static void LevelStart(const std::string& levelName, bool isRandom);
  static void LevelFinish(bool win, const std::string& levelName, int seconds, bool isRandom);
  static void SendSocialEvent(const std::string& name);
};
