// The rating prompt: when it is due (rated, the level rule, the time rule in hours or seconds, a
// stamp that cannot be read), its two buttons with their analytics results, and the store page
// built from the application's identifier.
#include <gtest/gtest.h>

#include "content/offers.h"
#include "core/constants.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "services/rate_service.h"
#include "services/time_stamp.h"
#include "tests/shell/service_fixture.h"

using namespace eng;
using svc::SentEvents;
using Lines = std::vector<std::string>;

namespace {

class RateTest : public svc::ServiceTest {
 protected:
  RateTest() {
    TimeStamp::clock = [this] { return now; };
    rate = &Build("RateService", content::BuildRatePrompt);
    rate->afterNumOFLevelShowRateUs = 3;
    runner.Step();
  }
  void StampAgo(double seconds) {
    Prefs::SetString(
        RateService::DAILY_RATE_TIME,
        TimeStamp::Format(LocalDateTime::FromTime(now - static_cast<time_t>(seconds))));
  }
  std::time_t now = LocalDateTime{2024, 6, 1, 12, 0, 0}.ToTime();
  RateService* rate = nullptr;
};

TEST_F(RateTest, DueByTheLevelRuleOrAfterLongEnoughNeverOnceRated) {
  // A fresh install at another level: the first check stamps now and says no.
  EXPECT_FALSE(rate->IsToShowDailyRating());
  EXPECT_EQ(Prefs::GetString(RateService::DAILY_RATE_TIME), "2024_6_1_12_0_0");

  rate->debug = true;  // the rule in seconds
  StampAgo(259199);
  EXPECT_FALSE(rate->IsToShowDailyRating());
  StampAgo(259200);
  EXPECT_TRUE(rate->IsToShowDailyRating());
  rate->debug = false;  // in hours: even a year is far from it
  StampAgo(365.0 * 24 * 3600);
  EXPECT_FALSE(rate->IsToShowDailyRating());
  EXPECT_FALSE(rate->isLevelRateShowing);

  // A stamp that cannot be read is stamped afresh; one in the future is not due.
  for (const char* bad : {"garbage", "2024_2_30_0_0_0"}) {
    Prefs::SetString(RateService::DAILY_RATE_TIME, bad);
    EXPECT_FALSE(rate->IsToShowDailyRating()) << bad;
    EXPECT_EQ(Prefs::GetString(RateService::DAILY_RATE_TIME), "2024_6_1_12_0_0") << bad;
  }
  rate->debug = true;
  Prefs::SetString(RateService::DAILY_RATE_TIME, "2030_1_1_0_0_0");
  EXPECT_FALSE(rate->IsToShowDailyRating());

  // The level rule holds with no stamp at all, and leaves the empty key empty.
  Prefs::SetString(RateService::DAILY_RATE_TIME, "");
  Prefs::SetInt(Keys::Level, 4);
  EXPECT_TRUE(rate->IsToShowDailyRating());
  EXPECT_EQ(Prefs::GetString(RateService::DAILY_RATE_TIME), "");
  EXPECT_TRUE(rate->isLevelRateShowing);

  RateService::SetFlagToRate();
  EXPECT_TRUE(RateService::IsAlreadyRated());
  EXPECT_FALSE(rate->IsToShowDailyRating());
  StampAgo(10.0 * 259200);
  EXPECT_FALSE(rate->IsToShowDailyRating());
}

TEST_F(RateTest, CloseReportsZeroAndRateOpensTheStorePageAtOnce) {
  const std::string identifier = Application::identifier();
  Application::SetIdentifier("org.example.miner");
  rate->ShowRatingPopUp();
  EXPECT_EQ(Prefs::GetString(RateService::DAILY_RATE_TIME), "2024_6_1_12_0_0");
  EXPECT_TRUE(rate->canvas->activeSelf());
  EXPECT_FALSE(rate->isOpen) << "opening";
  runner.Run(0.5);
  EXPECT_TRUE(rate->isOpen);
  EXPECT_EQ(rate->panel->GetColor().w, 1.0f);
  rate->Close();
  runner.Run(0.5);
  EXPECT_FALSE(rate->isOpen);
  EXPECT_FALSE(rate->canvas->activeSelf());

  // Once the level rule made it due, every later report names it.
  Prefs::SetInt(Keys::Level, 4);
  ASSERT_TRUE(rate->IsToShowDailyRating());
  rate->ShowRatingPopUp();
  runner.Run(0.5);
  rate->Rate();
  EXPECT_EQ(Application::openedURLs(), Lines{"market://details?id=org.example.miner"});
  EXPECT_TRUE(rate->isOpen) << "the box is still zooming out";
  EXPECT_TRUE(RateService::IsAlreadyRated());
  runner.Run(0.5);
  EXPECT_FALSE(rate->isOpen);
  EXPECT_EQ(SentEvents(), (Lines{"rate_us show_reason=daily rate rate_result=0",
                                 "rate_us show_reason=4th level finished rate_result=5"}));
  Application::SetIdentifier(identifier);
}

}  // namespace
