// The local backends of every outside SDK, installed for as long as this object lives: event
// logs, screenshots and the games service's store under the data directory, the chosen ad network
// ("house" draws the game's own ads, "none" is not connected), the push hook. A program creates
// one at start-up, after resolving its data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/event_logs.h"
#include "engine/services/games_store.h"
#include "engine/services/house_ads.h"
#include "engine/services/local_share.h"
#include "engine/services/settings.h"
#include "platform/ads_network.h"
#include "platform/games_service.h"
#include "platform/push.h"

namespace eng {

struct LocalServicesOptions {
  std::string adsNetwork = services::kHouseAdsNetwork;  // "house" or "none"

  // Whether `name` names an ad network a program may choose.
  static bool IsAdsNetwork(const std::string& name);
};

class LocalServices {
 public:
  // A games store that cannot be opened (unwritable directory) is logged and replaced by one in
  // memory: play goes on, the records last as long as the program. An unknown ad network name is
  // logged and "none" serves.
  explicit LocalServices(const std::filesystem::path& dataDir, LocalServicesOptions options = {});
  // Puts the in-memory defaults back (and writes unsent analytics events).
  ~LocalServices();
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  LocalSocialSdk social;
  LocalAnalyticsSdk analytics;
  LocalShare share;
  PushHook push;

  GamesService& games() {
    if (gamesStore_) return *gamesStore_;
    return gamesMemory_;
  }
  // nullptr when the store could not be opened.
  SqliteGamesService* gamesStore() { return gamesStore_.get(); }
  AdsNetwork& ads() { return *ads_; }
  HouseAdsNetwork& house() { return house_; }

 private:
  std::unique_ptr<SqliteGamesService> gamesStore_;
  LocalGamesService gamesMemory_;
  HouseAdsNetwork house_;
  UnconnectedAdsNetwork none_;
  AdsNetwork* ads_ = nullptr;
};

}  // namespace eng
