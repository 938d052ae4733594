// The ad scheduler: with no network it has nothing and reports only "not_available"; the
// interstitial interval; retries of failed loads; the banner's impression spacing; and, with the
// house network in scene 0, a rewarded video that pays only once it has run to its end.
#include <gtest/gtest.h>

#include <cmath>

#include "content/outside.h"
#include "content/register.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "engine/services/house_ads.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "services/analytics_service.h"
#include "services/house_ad_card.h"
#include "services/incentive_pop_up.h"
#include "services/time_stamp.h"
#include "tests/shell/service_fixture.h"
#include "ui/ui_button.h"

using namespace eng;
using svc::SentEvents;
using Lines = std::vector<std::string>;

namespace {

// A network the test drives: it records the requests and raises the reports it is told to.
struct ScriptedNetwork : AdsNetwork {
  // One answer for every format and unit, so a test switches availability on or off as a whole.
  bool ready = false;
  // The failure is raised from inside Load, before it returns, so the service must bear being
  // called back in the middle of its own request.
  bool failLoads = false;
  Lines calls;
  // Filled by SetListener and called by Raise and by a failing Load. An empty std::function throws
  // when called, so a service must have registered before either is used.
  Listener listener;

  const char* name() const override { return "scripted"; }
  bool connected() const override { return true; }
  void SetListener(Listener l) override { listener = std::move(l); }
  void Load(AdFormat f, const std::string& unit) override {
    calls.push_back(std::string("load ") + AdFormatName(f) + " " + unit);
    if (failLoads) listener(f, AdEvent::FailedToLoad, unit, 1);
  }
  bool IsReady(AdFormat, const std::string&) const override { return ready; }
  void Show(AdFormat f, const std::string& unit) override {
    calls.push_back(std::string("show ") + AdFormatName(f) + " " + unit);
  }
  void HideBanner(const std::string& unit) override { calls.push_back("hide banner " + unit); }
  // Passes "unit", which matches none of the ids "i", "r" and "b" set in Make, so the tests hold
  // only if the service goes by the format of a report and not by its unit.
  void Raise(AdFormat f, AdEvent e) { listener(f, e, "unit", 0); }
  // Matches the whole line: "load banner b" is counted, a mere prefix of it is not.
  size_t Count(const std::string& call) const {
    return std::count(calls.begin(), calls.end(), call);
  }
};

class AdServiceTest : public svc::ServiceTest {
 protected:
  // The ids are set between adding the service and its first frame, because the start in that
  // frame picks them. A test with its own network installs it before calling this, or the first
  // loads would miss it.
  AdService& Make() {
    AdService& ads = Add<AdService>("AdService");
    ads.androidInterstitialId = "i";
    ads.androidRewardedId = "r";
    ads.androidBannerId = "b";
    runner.Step();  // started: ids chosen, first loads asked for
    return ads;
  }
};

TEST_F(AdServiceTest, WithoutANetworkNothingIsAvailableAndOnlyNotAvailableIsReported) {
  AdService& ads = Make();
  // Make has set all three ids, yet with no network the service takes none of them.
  EXPECT_TRUE(ads.interstitialAdUnitId().empty() && ads.rewardedAdUnitId().empty() &&
              ads.bannerAdUnitId().empty());
  int rewards = 0;
  // Counts calls whatever their argument, so the 0 expected below also rules out an answer of
  // false.
  ads.ShowVideoAd([&](bool) { ++rewards; });
  AdService::ShowBanner();
  AdService::HideBanner();
  ads.CheckToShowFullScreenAd();
  runner.Run(10.0);  // nothing is loaded, so nothing is retried
  EXPECT_FALSE(AdService::IsVideoAvailable());
  EXPECT_FALSE(ads.IsInterstitalAvailable());
  EXPECT_FALSE(ads.bannerShowing());
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(SentEvents().empty());

  // Asked for directly, past the interval check, so this call reports even though nothing can be
  // shown. The list was still empty just above, which ties the single event to this call.
  ads.ShowInterstitialAd();
  EXPECT_EQ(SentEvents(), Lines{"video_ads_available ad_type=interstitial placement=gameover "
                                "result=not_available connection=" +
                                std::string(AnalyticsService::Connection() ? "true" : "false")});
  // The 10 s run and the frame in Make add up to more than 10, and a request that showed nothing
  // must not have set the counter back.
  EXPECT_GT(AdService::GetLastTimeInterstitialAdShownDiff(), 10.0f) << "the counter runs on";
  // Switched off, the service does not even report "not_available": the list stays at the one
  // event from before.
  ads.enable = false;
  ads.ShowInterstitialAd();
  EXPECT_EQ(SentEvents().size(), 1u);
  // The cast to a reference throws if some other network is installed, so this also checks which
  // network is the default. No requests means that neither the first loads nor the shows above
  // reached it.
  EXPECT_EQ(dynamic_cast<UnconnectedAdsNetwork&>(AdsNetwork::Get()).requests(), 0);
}

TEST_F(AdServiceTest, TheIntervalCountsGameTimeAndSurvivesAReload) {
  AdService& ads = Make();
  AdService::timeCounterForInterstitial = 30.0f;
  EXPECT_FALSE(AdService::HasMinimalAdsShowTimePassed()) << "more than 30 s";
  // The next float above 30, about 30.000002, shows that the limit itself does not pass and the
  // smallest step beyond it does.
  AdService::timeCounterForInterstitial = std::nextafter(30.0f, 31.0f);
  EXPECT_TRUE(AdService::HasMinimalAdsShowTimePassed());
  AdService::ResetCount();

  Text& readOut = Add<Text>("ReadOut");
  ads.debug = true;
  ads.debugText = &readOut;
  runner.Run(31.0);
  EXPECT_GT(AdService::GetLastTimeInterstitialAdShownDiff(), 30.0f);
  // rfind from position 0 is a test for a prefix. After 31 s the time starts with "3", and leaving
  // out the other digits keeps the check free of rounding.
  EXPECT_EQ(readOut.text().rfind("Time since last interstitial ad : 3", 0), 0u) << readOut.text();
  EXPECT_NE(readOut.text().find("\nInterstitial available : False\n"), std::string::npos);

  // With a time scale of 0 the frames go on but game time stands still, so the two readings can be
  // compared for exact equality.
  Time::SetTimeScale(0.0f);
  const float held = AdService::GetLastTimeInterstitialAdShownDiff();
  runner.Run(2.0);
  EXPECT_EQ(AdService::GetLastTimeInterstitialAdShownDiff(), held);
  // The scale is global and must be back at 1 before the run below, which relies on the counter
  // moving again.
  Time::SetTimeScale(1.0f);

  runner.engine().Clear();  // the scene goes; the counter stays
  Make();
  runner.Run(1.0);
  // A reset on loading would leave about 1 s here instead of more than 31. Asking for 0.9 of the
  // second leaves room for rounding in the summed frames.
  EXPECT_GT(AdService::GetLastTimeInterstitialAdShownDiff(), held + 0.9f);
}

TEST_F(AdServiceTest, AFailedLoadIsAskedAgainEveryTwoSeconds) {
  ScriptedNetwork net;
  net.failLoads = true;
  AdsNetwork::Install(&net);
  Make();
  // Just past the second retry at 4 s and well short of a third at 6 s, which makes three requests
  // for each format with the one at the start.
  runner.Run(4.1);
  for (const char* load : {"load banner b", "load interstitial i", "load rewarded r"})
    EXPECT_EQ(net.Count(load), 3u) << load << " at 0, 2 and 4 s";
  // The scene goes first, while the network its service talks to is still installed. The network
  // is a local of this test, so it must be uninstalled before it goes out of scope.
  runner.engine().Clear();
  AdsNetwork::Install(nullptr);
}

TEST_F(AdServiceTest, BannerImpressionsAreReportedAtMostOncePerFiveSecondsWhileWanted) {
  ScriptedNetwork net;
  AdsNetwork::Install(&net);
  // App events are dropped until the social SDK has initialised, and "banner_shown" is counted
  // below.
  svc::Social().Initialise({});
  std::time_t now = 1700000000;
  // The spacing is measured on this clock and not in frames, so moving `now` is enough and no
  // frame has to run between the reports.
  TimeStamp::clock = [&] { return now; };
  AdService& ads = Make();
  net.Raise(AdFormat::Banner, AdEvent::Loaded);  // not wanted yet: hidden again
  EXPECT_EQ(net.Count("hide banner b"), 1u);
  AdService::ShowBanner();
  EXPECT_TRUE(ads.bannerShowing());
  const std::string watched =
      "video_ads_watch ad_type=banner placement=bottom result=watched connection=";
  // Compares by prefix and so leaves the connection value at the end of the event open.
  auto impressions = [&] {
    size_t n = 0;
    for (const auto& e : SentEvents()) n += e.rfind(watched, 0) == 0;
    return n;
  };
  net.Raise(AdFormat::Banner, AdEvent::Loaded);  // the very first always counts
  // The spacing runs from the last impression reported, not from the last load. The loads come at
  // 0, 3 and 6 s: the one at 3 is dropped and the one at 6 counts, giving 2. Measured from load to
  // load, both gaps would be 3 s and the result 1.
  now += 3;
  net.Raise(AdFormat::Banner, AdEvent::Loaded);
  now += 3;  // 6 s after the first report
  net.Raise(AdFormat::Banner, AdEvent::Loaded);
  EXPECT_EQ(impressions(), 2u);
  // The app event is not held to the five seconds: ShowBanner sends one and the three loads after
  // it one each, 1 + 3 = 4. The load before ShowBanner adds none.
  const Lines appEvents = svc::AppEvents();
  EXPECT_EQ(std::count(appEvents.begin(), appEvents.end(), "banner_shown"), 4)
      << "the menu's request and one per load while wanted";
  AdService::HideBanner();
  EXPECT_FALSE(ads.bannerShowing());
  runner.engine().Clear();
  AdsNetwork::Install(nullptr);
}

TEST_F(AdServiceTest, AnInterstitialIsShownOnlyWhenAvailableAfterTheIntervalAndWatchedOnce) {
  ScriptedNetwork net;
  AdsNetwork::Install(&net);
  AdService& ads = Make();
  // No Loaded report is raised here, so the service has to ask the network at the moment of
  // showing.
  net.ready = true;
  AdService::timeCounterForInterstitial = 10.0f;
  ads.CheckToShowFullScreenAd();
  EXPECT_EQ(net.Count("show interstitial i"), 0u);
  AdService::timeCounterForInterstitial = 31.0f;
  ads.CheckToShowFullScreenAd();
  EXPECT_EQ(net.Count("show interstitial i"), 1u);
  // No frame has run since the show, so the reset counter is exactly 0.
  EXPECT_EQ(AdService::GetLastTimeInterstitialAdShownDiff(), 0.0f);
  net.Raise(AdFormat::Interstitial, AdEvent::Displayed);
  // Displayed arrives twice for one show, and the second must add no event. The full list below
  // also proves that the attempt at 10 s sent nothing.
  net.Raise(AdFormat::Interstitial, AdEvent::Displayed);
  const std::string c = AnalyticsService::Connection() ? "true" : "false";
  EXPECT_EQ(SentEvents(),
            (Lines{"video_ads_available ad_type=interstitial placement=gameover result=success "
                   "connection=" +
                       c,
                   "video_ads_started ad_type=interstitial placement=gameover result=start "
                   "connection=" +
                       c,
                   "video_ads_watch ad_type=interstitial placement=gameover result=watched "
                   "connection=" +
                       c}));

  // A rewarded video that fails to show answers its callback with false, once.
  std::vector<bool> answers;
  ads.ShowVideoAd([&](bool r) { answers.push_back(r); });
  net.Raise(AdFormat::Rewarded, AdEvent::FailedToDisplay);
  // By now the callback has been used up, so a repeated failure finds nothing to answer.
  net.Raise(AdFormat::Rewarded, AdEvent::FailedToDisplay);
  EXPECT_EQ(answers, std::vector<bool>{false});
  runner.engine().Clear();
  AdsNetwork::Install(nullptr);
}

// Scene 0 as the player has it, on the house network or on none.
class HouseAdsInScene : public svc::ServiceTest {
 protected:
  // The network goes in before the scene is loaded, because the scene's ad service turns to it
  // when it starts. The frame after Play gives the video button the chance to show or hide.
  void Start(AdsNetwork* network) {
    AdsNetwork::Install(network);
    content::RegisterAll();
    runner.engine().LoadSceneNow(0);
    runner.Step();
    UIButton::Play();  // the video button is on the play screen
    runner.Step();
  }
  // This body runs before the members are destroyed, so the scene is cleared and the network
  // uninstalled while `house` and `none` still exist.
  ~HouseAdsInScene() override {
    runner.engine().Clear();
    AdsNetwork::Install(nullptr);
  }
  int Coins() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
  // Null when the button is hidden, so a test for null is a test for visibility.
  GameObject* VideoButton() { return runner.engine().scene().Find("Video"); }
  HouseAdsNetwork house;
  UnconnectedAdsNetwork none;
};

TEST_F(HouseAdsInScene, ARewardedVideoPaysOnlyOnceItRanToItsEnd) {
  Start(&house);
  ASSERT_TRUE(AdService::IsVideoAvailable());
  runner.Step();
  ASSERT_NE(VideoButton(), nullptr) << "the video button shows while a video is ready";
  HouseAdCard& card = *HouseAdCard::Instance;
  const int before = Coins();

  Tap(*VideoButton());
  runner.Step();
  ASSERT_TRUE(card.fullScreenOpen());
  EXPECT_EQ(card.format(), AdFormat::Rewarded);
  EXPECT_FALSE(AdService::IsVideoAvailable()) << "nothing else while the card covers the screen";
  runner.Run(3.0);
  card.Close();  // skipped
  // A second more, so that a payment arriving late after the skip would show in the balance.
  runner.Run(1.0);
  EXPECT_FALSE(card.fullScreenOpen());
  EXPECT_EQ(Coins(), before);

  UIButton::WatchAd();
  // The two runs bracket the end of the countdown, 0.1 s before it and 0.1 s after it, whatever
  // length the card has.
  runner.Run(card.rewardedSeconds - 0.1);
  EXPECT_FALSE(card.countdownOver());
  runner.Run(0.2);
  EXPECT_TRUE(card.countdownOver());
  EXPECT_EQ(Coins(), before) << "paid when the card closes";
  card.Close();
  // Checked with no frame in between: the reward is paid inside Close.
  EXPECT_EQ(Coins(), before + UIButton::kVideoCoins);
  // The pop-up does not count as open while it is still zooming in, hence the wait.
  runner.Run(0.5);
  ASSERT_NE(IncentivePopUp::Instance.get(), nullptr);
  EXPECT_TRUE(IncentivePopUp::Instance->IsOpen());
  EXPECT_EQ(IncentivePopUp::Instance->detailsText->text(), "50 COINS!");
}

TEST_F(HouseAdsInScene, WithNoNetworkTheVideoButtonHidesAndNothingIsEverPaid) {
  Start(&none);
  runner.Run(3.0);
  EXPECT_EQ(VideoButton(), nullptr) << "hidden (Find sees only active objects)";
  const int before = Coins();
  UIButton::WatchAd();
  UIButton::Skip();
  // Long enough for a delayed reward or a card opening late to show up in the checks below.
  runner.Run(20.0);
  EXPECT_EQ(Coins(), before);
  EXPECT_FALSE(HouseAdCard::Instance->fullScreenOpen());
  EXPECT_EQ(none.requests(), 0);
  // Events of other kinds are passed over. An ad event must be the rewarded "not_available" one,
  // so a started, watched or interstitial event fails here.
  for (const auto& e : SentEvents()) {
    if (e.rfind("video_ads", 0) != 0) continue;
    EXPECT_EQ(e.rfind("video_ads_available ad_type=rewarded placement=skip_level "
                      "result=not_available",
                      0),
              0u)
        << e;
  }
}

}  // namespace
