// The local backends of every outside SDK, installed for as long as this object lives: event
// logs and screenshots under the data directory, a games service in memory, no ad network, the
// push hook. A program creates one at start-up, after resolving its data directory.
#pragma once

#include <filesystem>

#include "engine/services/event_logs.h"
#include "engine/services/local_share.h"
#include "platform/ads_network.h"
#include "platform/games_service.h"
#include "platform/push.h"

namespace eng {

class LocalServices {
 public:
  explicit LocalServices(const std::filesystem::path& dataDir);
  // Puts the in-memory defaults back (and writes unsent analytics events).
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  LocalSocialSdk social;
  LocalAnalyticsSdk analytics;
  LocalGamesService games;
  LocalShare share;
  UnconnectedAdsNetwork ads;
  PushHook push;
};

}  // namespace eng
