// Installing and removing the local backends together.
#include "engine/services/local_services.h"

namespace eng {

LocalServices::LocalServices(const std::filesystem::path& dataDir)
    : social(dataDir), analytics(dataDir), share(dataDir) {
  SocialSdk::Install(&social);
  AnalyticsSdk::Install(&analytics);
  GamesService::Install(&games);
  NativeShare::Install(&share);
  AdsNetwork::Install(&ads);
  PushService::Install(&push);
}

LocalServices::~LocalServices() {
  // Only what is still ours: a test may have installed another backend meanwhile.
  if (&SocialSdk::Get() == &social) SocialSdk::Install(nullptr);
  if (&AnalyticsSdk::Get() == &analytics) AnalyticsSdk::Install(nullptr);
  if (&GamesService::Get() == &games) GamesService::Install(nullptr);
  if (&NativeShare::Get() == &share) NativeShare::Install(nullptr);
  if (&AdsNetwork::Get() == &ads) AdsNetwork::Install(nullptr);
  if (&PushService::Get() == &push) PushService::Install(nullptr);
}

}  // namespace eng
