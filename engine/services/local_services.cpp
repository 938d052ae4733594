// Installing and removing the local backends together.
#include "engine/services/local_services.h"

#include "platform/log.h"

namespace eng {

// The match is exact and case-sensitive: "house" is accepted, "House" is not.
bool LocalServicesOptions::IsAdsNetwork(const std::string& name) {
  return name == services::kHouseAdsNetwork || name == services::kNoAdsNetwork;
}

LocalServices::LocalServices(const std::filesystem::path& dataDir, LocalServicesOptions options)
    : social(dataDir), analytics(dataDir), share(dataDir) {
  std::string error;
  // This must come before the installs below: games() picks the store or the in-memory service by
  // whether gamesStore_ is set.
  gamesStore_ = SqliteGamesService::Open(dataDir, &error);
  if (!gamesStore_)
    Log("games service: ", error, "; keeping this session's scores and achievements in memory");
  if (options.adsNetwork == services::kHouseAdsNetwork) {
    ads_ = &house_;
  } else {
    if (options.adsNetwork != services::kNoAdsNetwork)
      Log("ads: unknown network \"", options.adsNetwork, "\"; none connected");
    ads_ = &none_;
  }
  // The SDKs are handed addresses of members, so this object must stay in place while they are
  // installed.
  SocialSdk::Install(&social);
  AnalyticsSdk::Install(&analytics);
  GamesService::Install(&games());
  NativeShare::Install(&share);
  AdsNetwork::Install(ads_);
  PushService::Install(&push);
}

// The body runs before the members are destroyed, so games() and ads_ still give the same objects
// the constructor installed and the address comparisons hold.
LocalServices::~LocalServices() {
  // Only what is still ours: a test may have installed another backend meanwhile.
  if (&SocialSdk::Get() == &social) SocialSdk::Install(nullptr);
  if (&AnalyticsSdk::Get() == &analytics) AnalyticsSdk::Install(nullptr);
  if (&GamesService::Get() == &games()) GamesService::Install(nullptr);
  if (&NativeShare::Get() == &share) NativeShare::Install(nullptr);
  if (&AdsNetwork::Get() == ads_) AdsNetwork::Install(nullptr);
  if (&PushService::Get() == &push) PushService::Install(nullptr);
}

}  // namespace eng
