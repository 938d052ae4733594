// The analytics catalogue: each operation's event with its parameters in order, the shared
// "connection" value, "level_count" across plays, the diagnostic lines, and the social network's
// app events, dropped until its SDK has initialised and "game_start" sent once per process.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/analytics_service.h"
#include "tests/shell/service_fixture.h"

using namespace eng;
using svc::SentEvents;
using Lines = std::vector<std::string>;

namespace {

class AnalyticsTest : public svc::ServiceTest {};

TEST_F(AnalyticsTest, TwoPlaysCountOnAndEachFinishRepeatsTheCountOfItsStart) {
  // A start adds one to the stored count and a finish only reads it, so from 5 the first play is 6
  // at both ends and the second is 7.
  Prefs::SetInt(Keys::level_count, 5);
  AnalyticsService::LevelStart("0", false);
  // The log line writes the flag as "False" while the event carries "false", and RecentLog returns
  // the line with its newline.
  EXPECT_EQ(RecentLog(1),
            "analytics_service: LevelStart: levelName: 0 level_random: False count 6\n");
  AnalyticsService::LevelFinish(true, "0", 42, false);
  EXPECT_EQ(RecentLog(1),
            "analytics_service: LevelFinish: levelName: 0 level_random: False count 6\n");
  AnalyticsService::LevelStart("0", true);
  AnalyticsService::LevelFinish(false, "0", 7, true);
  EXPECT_EQ(SentEvents(),
            (Lines{"level_start level_number=0 level_name=0 level_random=false level_count=6",
                   "level_finish level_number=0 result=win level_name=0 time=42 "
                   "level_random=false level_count=6",
                   "level_start level_number=0 level_name=0 level_random=true level_count=7",
                   "level_finish level_number=0 result=lose level_name=0 time=7 "
                   "level_random=true level_count=7"}));
  EXPECT_EQ(Prefs::GetInt(Keys::level_count), 7);
  EXPECT_EQ(svc::Analytics().sendCount(), 4) << "every event is pushed out at once";
}

TEST_F(AnalyticsTest, EveryOtherEventWithItsParametersAndTheConnectionOfTheMoment) {
  // An empty `network` leaves reachability without an override, for the events that carry no
  // connection. `send` is a plain function pointer, so the lambdas in the table cannot capture
  // anything.
  struct Case {
    std::optional<NetworkReachability> network;
    void (*send)();
    const char* event;
    const char* logLine;  // nullptr: none
  };
  // Local network and carrier data both read as connected, and only NotReachable gives false.
  // "technical" and "rate_us" have no connection parameter at all.
  const Case cases[] = {
      {std::nullopt, [] { AnalyticsService::Technical("appsflyer_loading"); },
       "technical step_name=appsflyer_loading", nullptr},
      {NetworkReachability::NotReachable,
       [] { AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "not_available"); },
       "video_ads_available ad_type=rewarded placement=skip_level result=not_available "
       "connection=false",
       "analytics_service: video_ads_available rewarded skip_level not_available"},
      {NetworkReachability::ReachableViaLocalAreaNetwork,
       [] { AnalyticsService::VideoAdsStarted("interstitial", "gameover", "start"); },
       "video_ads_started ad_type=interstitial placement=gameover result=start connection=true",
       "analytics_service: video_ads_started interstitial gameover start"},
      {NetworkReachability::ReachableViaCarrierDataNetwork,
       [] { AnalyticsService::VideoAdsWatched("banner", "bottom", "watched"); },
       "video_ads_watch ad_type=banner placement=bottom result=watched connection=true",
       "analytics_service: video_ads_watch banner bottom watched"},
      {std::nullopt, [] { AnalyticsService::RateUs("daily rate", 5); },
       "rate_us show_reason=daily rate rate_result=5", "analytics_service: rate_us"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Without this the events of earlier rows would still be in the list, which is compared as a
    // whole.
    svc::Analytics().Clear();
    // Must come before the send, since the connection is read when the event is built.
    Application::SetReachabilityOverride(c.network);
    c.send();
    EXPECT_EQ(SentEvents(), Lines{c.event});
    if (c.logLine) {
      EXPECT_EQ(RecentLog(1), std::string(c.logLine) + "\n");
    }
  }
}

TEST_F(AnalyticsTest, AppEventsAreDroppedUntilTheSdkHasInitialised) {
  // Set before the service is added, because the service begins to initialise the SDK as soon as
  // it wakes.
  svc::Social().deferInitialise = true;
  Add<AnalyticsService>("Analytics");
  AnalyticsService::Report("share_button_clicked");  // still initialising: lost
  EXPECT_TRUE(svc::Social().initialising());
  // Completion is what sends "game_start" and counts the first activation. The event reported
  // before it was not queued, so it is missing from the list below.
  svc::Social().CompleteInitialise();
  AnalyticsService::Report("rate_clicked");
  EXPECT_EQ(svc::AppEvents(), (Lines{"game_start", "rate_clicked"}));
  EXPECT_EQ(svc::Social().activations(), 1);

  runner.Step();  // started: "technical"
  // The scene again: the SDK is initialised already, so only an activation.
  runner.engine().Clear();
  Add<AnalyticsService>("Analytics");
  runner.Step();
  // The SDK outlives the scene: the second service finds it initialised, does not call it again
  // and adds one activation. "game_start" is not repeated either.
  EXPECT_EQ(svc::Social().initialiseCalls(), 1);
  EXPECT_EQ(svc::Social().activations(), 2);
  EXPECT_EQ(svc::AppEvents(), (Lines{"game_start", "rate_clicked"}));
  // Unlike "game_start", this event belongs to the start of the service, so two scenes give two of
  // them.
  EXPECT_EQ(SentEvents(), (Lines{"technical step_name=appsflyer_loading",
                                 "technical step_name=appsflyer_loading"}));
}

TEST_F(AnalyticsTest, AFailedInitialisationIsLoggedAndItsEventsDropped) {
  svc::Social().failInitialise = true;
  // Silences the expected error on stderr around the one call that causes it. The line still
  // reaches RecentLog, which is checked next.
  SetLogToStderr(false);
  Add<AnalyticsService>("Analytics");
  SetLogToStderr(true);
  EXPECT_NE(RecentLog(1).find("did not initialise"), std::string::npos);
  // A failed initialisation leaves the SDK in the dropping state for good here: no "game_start",
  // no activation, and this report is lost as well.
  AnalyticsService::Report("free_gift_taken");
  EXPECT_TRUE(svc::AppEvents().empty());
  EXPECT_EQ(svc::Social().activations(), 0);
}

}  // namespace
