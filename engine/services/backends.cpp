// The installed backend of each outside SDK, and the in-memory defaults that serve until a
// program installs its own: recording event logs and share sheet, a games service in memory, the
// unconnected ad network ("none") and the push hook.
#include <algorithm>
#include <ctime>

#include "engine/services/settings.h"
#include "platform/ads_network.h"
#include "platform/analytics_sdk.h"
#include "platform/games_service.h"
#include "platform/log.h"
#include "platform/push.h"
#include "platform/share.h"
#include "platform/social_sdk.h"

namespace eng {
namespace {

// One installed backend per SDK; the default lives as long as the program.
template <class Interface, class Default>
struct Slot {
  // Not owned: the slot never deletes it, so an installed backend must outlive its use through
  // Get(). Installing nullptr brings back the fallback, with whatever state it had gathered.
  Interface* installed = nullptr;
  // The fallback is a local static, built on the first call even when another backend is
  // installed. A reference kept across an Install() still refers to the earlier backend.
  Interface& Get() {
    static Default fallback;
    return installed ? *installed : fallback;
  }
};

Slot<SocialSdk, MemorySocialSdk> g_social;
Slot<AnalyticsSdk, MemoryAnalyticsSdk> g_analytics;
Slot<GamesService, LocalGamesService> g_games;
Slot<NativeShare, MemoryShare> g_share;
Slot<AdsNetwork, UnconnectedAdsNetwork> g_ads;
Slot<PushService, PushHook> g_push;

// Drops the oldest entry first when the list is at kMaxRecorded, so a long run cannot grow a log
// without bound. Once full, every append shifts the indices by one.
template <class T>
void PushBounded(std::vector<T>& list, T item) {
  if (list.size() >= services::kMaxRecorded) list.erase(list.begin());
  list.push_back(std::move(item));
}

void Call(const std::function<void(bool)>& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

SocialSdk& SocialSdk::Get() { return g_social.Get(); }
void SocialSdk::Install(SocialSdk* sdk) { g_social.installed = sdk; }
AnalyticsSdk& AnalyticsSdk::Get() { return g_analytics.Get(); }
void AnalyticsSdk::Install(AnalyticsSdk* sdk) { g_analytics.installed = sdk; }
GamesService& GamesService::Get() { return g_games.Get(); }
void GamesService::Install(GamesService* service) { g_games.installed = service; }
NativeShare& NativeShare::Get() { return g_share.Get(); }
void NativeShare::Install(NativeShare* share) { g_share.installed = share; }
AdsNetwork& AdsNetwork::Get() { return g_ads.Get(); }
void AdsNetwork::Install(AdsNetwork* network) { g_ads.installed = network; }
PushService& PushService::Get() { return g_push.Get(); }
void PushService::Install(PushService* service) { g_push.installed = service; }

// ---- Social network ----------------------------------------------------------------------------

void MemorySocialSdk::Initialise(InitCallback onComplete, VisibilityCallback /*onVisibility*/) {
  ++initialiseCalls_;
  // An empty callback becomes a no-op because CompleteInitialise() reads an empty pending_ as
  // nothing to complete and would leave initialised_ unchanged.
  pending_ = onComplete ? std::move(onComplete) : [] {};
  if (!deferInitialise) CompleteInitialise();
}

// Settles one pending Initialise(): the result is stored before the callback runs, so the callback
// sees it. A second call finds nothing pending and does nothing.
void MemorySocialSdk::CompleteInitialise() {
  if (!pending_) return;
  initialised_ = !failInitialise;
  // Taken out and cleared before the call, so a callback that starts Initialise() again keeps its
  // new pending_ and the old one cannot run twice.
  auto done = std::move(pending_);
  pending_ = nullptr;
  done();
}

void MemorySocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                  const EventParams& params) {
  PushBounded(events_, Event{name, valueToSum, params});
}

// Forgets what was recorded and drops a pending callback without calling it. The failInitialise
// and deferInitialise switches keep their values.
void MemorySocialSdk::Reset() {
  initialised_ = false;
  initialiseCalls_ = 0;
  activations_ = 0;
  pending_ = nullptr;
  events_.clear();
}

// ---- Analytics ---------------------------------------------------------------------------------

void MemoryAnalyticsSdk::ReportEvent(const std::string& name, const EventParams& params) {
  PushBounded(queued_, Event{name, params});
}

// Nothing leaves memory: sending moves the queue to the end of sent_ in report order. sendCount_
// counts calls, so an empty send counts too.
void MemoryAnalyticsSdk::SendEventsBuffer() {
  ++sendCount_;
  for (auto& e : queued_) PushBounded(sent_, std::move(e));
  queued_.clear();
}

void MemoryAnalyticsSdk::Clear() {
  queued_.clear();
  sent_.clear();
  sendCount_ = 0;
}

// ---- Games service -----------------------------------------------------------------------------

void GamesService::OpenScreen(GamesScreen screen) {
  ++screensOpened_;
  const char* name = screen == GamesScreen::Leaderboard ? "leaderboard" : "achievements";
  if (!opener_) {
    Log("games service: ", name, " screen (nothing draws it)");
    return;
  }
  opener_(screen);
}

// Completes inside the call: signedIn_ is settled before done runs, so done can report scores at
// once. A failed attempt also ends an earlier sign-in.
void LocalGamesService::Authenticate(Done done) {
  ++attempts_;
  signedIn_ = !failSignIn;
  Log("games service: sign-in ", signedIn_ ? "succeeded" : "failed");
  Call(done, signedIn_);
}

void LocalGamesService::SignOut() {
  signedIn_ = false;
  Log("games service: signed out");
}

// Keeps each score once per board, with the time it was first reached: 500 reported twice leaves
// one record, and both calls report success. Without a sign-in nothing is stored and done gets
// false.
void LocalGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  ++scoreReports_;
  if (!signedIn_) {
    Call(done, false);
    return;
  }
  auto& list = scores_[leaderboardId];
  if (std::none_of(list.begin(), list.end(),
                   [&](const ScoreRecord& r) { return r.score == score; }))
    list.push_back(ScoreRecord{score, static_cast<int64_t>(std::time(nullptr))});
  Call(done, true);
}

// Progress never goes down: 100 and then 40 leaves 100, and the 40 does not touch the unlock time.
// Out-of-range values are clamped, so 150 counts as 100 and -5 as 0.
void LocalGamesService::ReportProgress(const std::string& achievementId, double progress,
                                       Done done) {
  if (!signedIn_) {
    Call(done, false);
    return;
  }
  progress = std::clamp(progress, 0.0, 100.0);
  AchievementRecord& r = achievements_[achievementId];
  r.id = achievementId;
  if (progress >= 100.0 && !r.unlocked()) r.unlockedTime = static_cast<int64_t>(std::time(nullptr));
  r.progress = std::max(r.progress, progress);
  Call(done, true);
}

std::vector<ScoreRecord> LocalGamesService::TopScores(const std::string& leaderboardId,
                                                      size_t limit) const {
  // Uses find() rather than [], which would insert an empty board and is not available in a const
  // method.
  auto it = scores_.find(leaderboardId);
  if (it == scores_.end()) return {};
  std::vector<ScoreRecord> out = it->second;
  std::sort(out.begin(), out.end(),
            [](const ScoreRecord& a, const ScoreRecord& b) { return a.score > b.score; });
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::vector<AchievementRecord> LocalGamesService::Achievements() const {
  std::vector<AchievementRecord> out;
  for (const auto& [id, r] : achievements_) out.push_back(r);
  return out;
}

void LocalGamesService::Reset() {
  signedIn_ = false;
  attempts_ = scoreReports_ = 0;
  scores_.clear();
  achievements_.clear();
}

// ---- Share sheet -------------------------------------------------------------------------------

bool MemoryShare::ShareImage(const std::string& title, const std::string& message,
                             const std::string& base64Png) {
  PushBounded(shares_, Shared{title, message, base64Png});
  return true;
}

bool MemoryShare::IsPermitted(const std::string& /*permission*/) const { return permitted; }

// Each request takes the next scripted result from outcomes, and an empty queue means Granted. A
// grant sets permitted, the one flag behind every permission name; any other result leaves it as
// it was.
void MemoryShare::RequestPermission(const std::string& permission, PermissionDone done) {
  PushBounded(requests_, permission);
  PermissionResult result = PermissionResult::Granted;
  if (!outcomes.empty()) {
    result = outcomes.front();
    outcomes.pop_front();
  }
  if (result == PermissionResult::Granted) permitted = true;
  if (done) done(result);
}

void MemoryShare::Reset() {
  permitted = true;
  outcomes.clear();
  shares_.clear();
  requests_.clear();
}

// ---- Advertising -------------------------------------------------------------------------------

const char* AdFormatName(AdFormat format) {
  // There is no default label, so a compiler can warn when a new format is not named here; a value
  // outside the enumerators falls through to "unknown".
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  return "unknown";
}

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
      return "loaded";
    case AdEvent::FailedToLoad:
      return "failed to load";
    case AdEvent::Displayed:
      return "displayed";
    case AdEvent::FailedToDisplay:
      return "failed to display";
    case AdEvent::Clicked:
      return "clicked";
    case AdEvent::Rewarded:
      return "rewarded";
    case AdEvent::Dismissed:
      return "dismissed";
  }
  return "unknown";
}

// The listener hears FailedToLoad before Load() returns, so a caller must be ready for the event
// inside its own call.
void UnconnectedAdsNetwork::Load(AdFormat format, const std::string& adUnitId) {
  ++requests_;
  if (listener_) listener_(format, AdEvent::FailedToLoad, adUnitId, 0);
}

void UnconnectedAdsNetwork::Show(AdFormat format, const std::string& adUnitId) {
  ++requests_;
  // A banner request is counted but gets no event; the other formats fail at once.
  if (format != AdFormat::Banner && listener_)
    listener_(format, AdEvent::FailedToDisplay, adUnitId, 0);
}

// ---- Push notifications ------------------------------------------------------------------------

void PushHook::Register(const std::string& appId) {
  registered_ = true;
  Log("push: register \"", appId, "\" (no notification service connected)");
}

void PushHook::Unregister() {
  registered_ = false;
  Log("push: unregister");
}

void PushHook::Deliver(const std::string& additionalData, const std::string& message) {
  // Without a receiver the message is dropped, not kept for one set later.
  if (receiver_) receiver_(additionalData, message);
}

}  // namespace eng
