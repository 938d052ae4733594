/*
 * Drives banner, interstitial and rewarded ads through one network object whose events come back
 * to a single listener. Awake claims the shared instance and installs that listener; Start then
 * picks the ad unit ids and asks for a load per format. Show requests go out to the network, and
 * their outcome returns later through OnAdEvent, which hands it to a handler by format and event.
 * State set by a request, such as the reward callback or the banner flag, is what the later event
 * reads. A failed load goes back to its load step after a wait.
 */
#include "services/ad_service.h"

#include <cmath>

#include "core/constants.h"
#include "platform/charconv.h"
#include "platform/ui.h"
#include "services/analytics_service.h"
#include "services/time_stamp.h"

using namespace eng;

namespace {

AdsNetwork& Network() { return AdsNetwork::Get(); }

// The device's local clock (the stamps' clock, which tests may set).
std::chrono::system_clock::time_point ClockNow() {
  if (TimeStamp::clock) return std::chrono::system_clock::from_time_t(TimeStamp::clock());
  return std::chrono::system_clock::now();
}

// A float in its shortest exact decimal form ("31.016666").
std::string FloatText(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range that ends at r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

void AdService::Awake() {
  // A later service leaves the first one and its listener in place. Its listening_ stays false,
  // which OnDestroy relies on.
  if (Instance) return;
  Instance = this;
  Ref<AdService> self(*this);
  Network().SetListener([self](AdFormat format, AdEvent event, const std::string& id, int) {
    // The reference is tested at each event, so a report that arrives after the service is gone is
    // dropped.
    if (self) self->OnAdEvent(format, event, id);
  });
  listening_ = true;
}

void AdService::Start() {
  if (Instance.get() != this) return;
  // Must come first: the load steps stop at an empty id, and Init is what fills the ids.
  Init();
  InitBanner();
  InitInterstitial();
  InitRewardedAd();
}

void AdService::OnDestroy() {
  // Only the service that installed the listener removes it, so destroying a duplicate does not
  // silence the live one.
  if (listening_) Network().SetListener({});
}

void AdService::Init() {
  // This machine stands in for an Android phone: a connected network gets the Android ids.
  const bool connected = Network().connected();
  interstitialAdUnitId_ = connected ? androidInterstitialId : "";
  rewardedAdUnitId_ = connected ? androidRewardedId : "";
  bannerAdUnitId_ = connected ? androidBannerId : "";
}

void AdService::Update() {
  timeCounterForInterstitial += Time::deltaTime();
  if (debug && debugText) {
    debugText->SetText(
        "Time since last interstitial ad : " + FloatText(timeCounterForInterstitial) +
        "\nInterstitial available : " + (IsInterstitalAvailable() ? "True" : "False") + "\n");
  }
}

// ---- Requests ----------------------------------------------------------------------------------

void AdService::ShowVideoAd(RewardCallback isRewarded) {
  if (rewardedAdUnitId_.empty() || !Network().IsReady(AdFormat::Rewarded, rewardedAdUnitId_))
    return;
  // Stored before Show, so that an event raised during that call already finds it. It replaces a
  // callback still waiting from an earlier request.
  isRewarded_ = std::move(isRewarded);
  Network().Show(AdFormat::Rewarded, rewardedAdUnitId_);
}

bool AdService::IsVideoAvailable() {
  AdService* s = Instance.get();
  return s && !s->rewardedAdUnitId_.empty() &&
         Network().IsReady(AdFormat::Rewarded, s->rewardedAdUnitId_);
}

bool AdService::IsInterstitalAvailable() const {
  return !interstitialAdUnitId_.empty() &&
         Network().IsReady(AdFormat::Interstitial, interstitialAdUnitId_);
}

void AdService::CheckToShowFullScreenAd() {
  // Tested here as well as in ShowInterstitialAd, so that a routine check with no ad ready sends
  // no "not_available" report.
  if (!IsInterstitalAvailable()) return;
  if (HasMinimalAdsShowTimePassed()) ShowInterstitialAd();
}

// Does not look at the elapsed time: a direct call can show an ad 5 s after the previous one,
// where CheckToShowFullScreenAd would hold back until the counter exceeds 30.
void AdService::ShowInterstitialAd() {
  if (!enable) return;
  if (!IsInterstitalAvailable()) {
    AnalyticsService::VideoAdsAvailable("interstitial", "gameover", "not_available");
    return;
  }
  // Arms one "watched" report, which OnInterstitialDisplayedEvent sends and disarms. It has to be
  // set before Show, or an event raised during that call would go unreported.
  interstitialShown = true;
  AnalyticsService::VideoAdsAvailable("interstitial", "gameover", "success");
  AnalyticsService::VideoAdsStarted("interstitial", "gameover", "start");
  timeCounterForInterstitial = 0.0f;
  Network().Show(AdFormat::Interstitial, interstitialAdUnitId_);
}

void AdService::ShowBanner() {
  AdService* s = Instance.get();
  if (!s || !s->enable || s->bannerAdUnitId_.empty()) return;
  s->bannerShowing_ = true;
  AnalyticsService::Report("banner_shown");
  Network().Show(AdFormat::Banner, s->bannerAdUnitId_);
}

void AdService::HideBanner() {
  AdService* s = Instance.get();
  if (!s || !s->enable || s->bannerAdUnitId_.empty()) return;
  s->bannerShowing_ = false;
  Network().HideBanner(s->bannerAdUnitId_);
}

// ---- Loading -----------------------------------------------------------------------------------

void AdService::InitBanner() {
  if (bannerAdUnitId_.empty()) return;
  Network().Load(AdFormat::Banner, bannerAdUnitId_);
}

void AdService::InitInterstitial() {
  if (interstitialAdUnitId_.empty()) return;
  Network().Load(AdFormat::Interstitial, interstitialAdUnitId_);
}

void AdService::InitRewardedAd() {
  if (rewardedAdUnitId_.empty()) return;
  Network().Load(AdFormat::Rewarded, rewardedAdUnitId_);
}

// Makes one attempt only. If that load fails too, its event starts a new routine, so the
// repetition runs through OnAdEvent and not through a loop here.
Routine AdService::RequestBannerAdAgain() {
  co_await Wait::two;
  InitBanner();
}

Routine AdService::LoadInterstitialAdAgain() {
  co_await Wait::two;
  InitInterstitial();
}

Routine AdService::LoadRewardedAdAgain() {
  co_await Wait::two;
  InitRewardedAd();
}

// ---- The network's reports ---------------------------------------------------------------------

void AdService::OnAdEvent(AdFormat format, AdEvent event, const std::string& id) {
  switch (format) {
    case AdFormat::Banner:
      if (event == AdEvent::Loaded) OnBannerAdLoaded(id);
      if (event == AdEvent::FailedToLoad) OnBannerAdFailedToLoad(id, 0);
      break;
    case AdFormat::Interstitial:
      if (event == AdEvent::FailedToLoad) OnInterstitialAdFailedToLoad(id, 0);
      if (event == AdEvent::Displayed) OnInterstitialDisplayedEvent(id);
      break;
    case AdFormat::Rewarded:
      if (event == AdEvent::FailedToLoad) OnRewardedAdFailedToLoad(id, 0);
      if (event == AdEvent::FailedToDisplay) OnRewardedAdFailedToDisplayEvent(id, 0);
      if (event == AdEvent::Rewarded) OnRewardedAdReceivedRewardEvent(id);
      break;
  }
}

void AdService::OnBannerAdLoaded(const std::string&) {
  // A load can finish while no banner is wanted, for example after HideBanner; hiding it again
  // keeps it off the screen.
  if (!bannerShowing_) {
    HideBanner();
    return;
  }
  const auto now = ClockNow();
  // min() marks that nothing was reported yet. Subtracting it from the present would overflow the
  // clock's count, so that case skips the subtraction.
  const bool first = lastTimeBannerAdShownTime == std::chrono::system_clock::time_point::min();
  const double apart =
      first ? 0.0
            : std::abs(std::chrono::duration<double>(now - lastTimeBannerAdShownTime).count());
  // Limits the reports, not the banner. With loads at 0, 4 and 6 s, the first and third are
  // reported: 4 is not above 5, and 6 is measured from 0 because the second left the stamp alone.
  if (first || apart > kBannerReportSpacing) {
    lastTimeBannerAdShownTime = now;
    AnalyticsService::VideoAdsWatched("banner", "bottom", "watched");
  }
  ShowBanner();
}

void AdService::OnBannerAdFailedToLoad(const std::string&, int) {
  StartRoutine(RequestBannerAdAgain());
}

void AdService::OnInterstitialAdFailedToLoad(const std::string&, int) {
  StartRoutine(LoadInterstitialAdAgain());
}

void AdService::OnRewardedAdFailedToLoad(const std::string&, int) {
  StartRoutine(LoadRewardedAdAgain());
}

void AdService::OnInterstitialDisplayedEvent(const std::string&) {
  if (!interstitialShown) return;
  interstitialShown = false;
  AnalyticsService::VideoAdsWatched("interstitial", "gameover", "watched");
}

void AdService::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
  // The member is emptied before the call, so a callback that requests another video does not have
  // its new callback wiped afterwards. A second event finds nothing to run.
  RewardCallback callback = std::move(isRewarded_);
  isRewarded_ = nullptr;
  if (callback) callback(false);
}

void AdService::OnRewardedAdReceivedRewardEvent(const std::string&) {
  RewardCallback callback = std::move(isRewarded_);
  isRewarded_ = nullptr;
  if (callback) callback(true);
}
