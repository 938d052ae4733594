// The game's single door to advertising: the time since the last interstitial, availability of
// the interstitial and the rewarded video, show requests, the banner wanted on the menu and not in
// play, every advertising step reported to analytics, and the network's callbacks.
//
// The ad unit ids in use are chosen by Init(): the Android ids when the installed network is
// connected, none otherwise. Without ids every show and load step stops at its guard (the
// interstitial with its "not_available" report), both availability queries answer false and a
// video request is accepted with nothing following, so the reward callback never runs. A failed
// load is asked again every 2 s, without limit; with no ids nothing is ever loaded or retried.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/ads_network.h"
#include "platform/engine.h"

namespace eng {
class Text;
}

class AdService : public eng::Component {
 public:
  using RewardCallback = std::function<void(bool rewarded)>;

  static constexpr float kMinimalInterstitialSeconds = 30.0f;  // strictly more
  static constexpr double kBannerReportSpacing = 5.0;          // seconds, strictly more
  static constexpr float kRetrySeconds = 2.0f;

  // Scene settings.
  std::string androidInterstitialId, androidRewardedId, androidBannerId;
  std::string iosInterstialId, iosRewardedId, iosBannerId;

  // The first service created; empty once its object is gone.
  static inline eng::Ref<AdService> Instance;
  bool enable = true;
  bool debug = false;
  eng::Ref<eng::Text> debugText;
  bool interstitialShown = false;
  std::chrono::system_clock::time_point lastTimeBannerAdShownTime =
      std::chrono::system_clock::time_point::min();

  // Runs `isRewarded(true)` once the video ran to its end, or `isRewarded(false)` when it failed to
  // show. Without a ready video the request is accepted and nothing follows.
  void ShowVideoAd(RewardCallback isRewarded);
  static bool IsVideoAvailable();
  bool IsInterstitalAvailable() const;
  // When an interstitial is available and the minimal time has passed, shows it.
  void CheckToShowFullScreenAd();
  static bool HasMinimalAdsShowTimePassed() {
    return timeCounterForInterstitial > kMinimalInterstitialSeconds;
  }
  static float GetLastTimeInterstitialAdShownDiff() { return timeCounterForInterstitial; }
  static void ResetCount() { timeCounterForInterstitial = 0.0f; }
  void ShowInterstitialAd();
  static void ShowBanner();
  static void HideBanner();
  // Chooses the ad unit ids for this device.
  void Init();

  bool bannerShowing() const { return bannerShowing_; }
  const std::string& interstitialAdUnitId() const { return interstitialAdUnitId_; }
  const std::string& rewardedAdUnitId() const { return rewardedAdUnitId_; }
  const std::string& bannerAdUnitId() const { return bannerAdUnitId_; }
  // The process-wide counter (scene reloads keep it; a new session of the simulator starts at 0).
  static inline float timeCounterForInterstitial = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Load steps: each stops at an empty id.
  void InitBanner();
  void InitInterstitial();
  void InitRewardedAd();
  eng::Routine RequestBannerAdAgain();
  eng::Routine LoadInterstitialAdAgain();
  eng::Routine LoadRewardedAdAgain();

  // The network's reports, by format and kind.
  void OnAdEvent(eng::AdFormat format, eng::AdEvent event, const std::string& adUnitId);
  void OnBannerAdLoaded(const std::string& adUnitId);
  void OnBannerAdFailedToLoad(const std::string& adUnitId, int errorCode);
  void OnInterstitialAdFailedToLoad(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToLoad(const std::string& adUnitId, int errorCode);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);

  std::string interstitialAdUnitId_, rewardedAdUnitId_, bannerAdUnitId_;
  bool bannerShowing_ = false;
  RewardCallback isRewarded_;
  bool listening_ = false;
};
