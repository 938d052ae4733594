// The two ad networks: "house" loads and shows through the game's presenter, reports each step in
// order and earns a rewarded video's reward only when it ran to its end; "none" has nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/house_ads.h"

using namespace eng;

namespace {

// The stored callback doubles as the open state: while it is set, a card is up and a second one is
// turned away. Close may only be called while a card is open, since calling an empty std::function
// throws.
struct FakePresenter : AdPresenter {
  AdPresenter::Closed closed;
  bool banner = false;
  bool refuse = false;
  bool OpenFullScreen(AdFormat, Closed c) override {
    if (refuse || closed) return false;
    closed = std::move(c);
    return true;
  }
  bool fullScreenOpen() const override { return static_cast<bool>(closed); }
  void ShowBanner(bool shown) override { banner = shown; }
  void Close(bool watched) {
    // The slot is emptied before the callback runs, so code reacting to the dismissal already
    // finds the screen free. The explicit reset is needed because a moved-from std::function is
    // not guaranteed to be empty.
    auto c = std::move(closed);
    closed = nullptr;
    c(watched);
  }
};

// Turns each event into one readable line, such as "rewarded failed to load r #1"; the number
// appears only when the error is not zero. The listener holds a pointer to the recorder, which
// must outlive every call to it.
struct Recorder {
  std::vector<std::string> events;
  AdsNetwork::Listener listener() {
    return [this](AdFormat f, AdEvent e, const std::string& unit, int error) {
      events.push_back(std::string(AdFormatName(f)) + " " + AdEventName(e) + " " + unit +
                       (error ? " #" + std::to_string(error) : ""));
    };
  }
  // Hands over the lines and empties the list, so each check covers only what happened since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Lines = std::vector<std::string>;

TEST(HouseAds, LoadsOnlyWithAPresenterAndEarnsTheRewardOnlyAtTheEnd) {
  HouseAdsNetwork house;
  Recorder rec;
  house.SetListener(rec.listener());
  house.Load(AdFormat::Rewarded, "r");
  // Error 1 comes up here and at the end of the test, both times without a presenter. Error 3
  // comes up when a presenter is set but does not take the card.
  EXPECT_EQ(rec.Take(), Lines{"rewarded failed to load r #1"});
  EXPECT_FALSE(house.IsReady(AdFormat::Rewarded, "r"));

  FakePresenter card;
  house.SetPresenter(&card);
  house.Load(AdFormat::Rewarded, "r");
  house.Load(AdFormat::Interstitial, "i");
  EXPECT_EQ(rec.Take(), (Lines{"rewarded loaded r", "interstitial loaded i"}));
  EXPECT_TRUE(house.IsReady(AdFormat::Rewarded, "r"));
  EXPECT_FALSE(house.IsReady(AdFormat::Rewarded, "other")) << "only the loaded unit";

  // Closed before the end: no reward.
  house.Show(AdFormat::Rewarded, "r");
  EXPECT_EQ(rec.Take(), Lines{"rewarded displayed r"});
  // The interstitial is still loaded, only blocked for now: further down it is shown without
  // another Load.
  EXPECT_FALSE(house.IsReady(AdFormat::Interstitial, "i")) << "the screen is covered";
  house.Show(AdFormat::Interstitial, "i");
  EXPECT_EQ(rec.Take(), Lines{"interstitial failed to display i #3"});
  card.Close(false);
  EXPECT_EQ(rec.Take(), Lines{"rewarded dismissed r"});

  // Watched to the end: the reward, then the dismissal; the ad stays loaded.
  house.Show(AdFormat::Rewarded, "r");
  card.Close(true);
  EXPECT_EQ(rec.Take(),
            (Lines{"rewarded displayed r", "rewarded rewarded r", "rewarded dismissed r"}));
  EXPECT_TRUE(house.IsReady(AdFormat::Rewarded, "r"));

  // An interstitial has no reward, however long it ran.
  house.Show(AdFormat::Interstitial, "i");
  card.Close(true);
  EXPECT_EQ(rec.Take(), (Lines{"interstitial displayed i", "interstitial dismissed i"}));

  // No card is open at this point, so the presenter's own refusal alone must lead to the same
  // event as a covered screen.
  card.refuse = true;
  house.Show(AdFormat::Rewarded, "r");
  EXPECT_EQ(rec.Take(), Lines{"rewarded failed to display r #3"});

  // A new presenter (the next scene) starts unloaded.
  house.SetPresenter(nullptr);
  EXPECT_FALSE(house.IsReady(AdFormat::Rewarded, "r"));
  house.Show(AdFormat::Rewarded, "r");
  EXPECT_EQ(rec.Take(), Lines{"rewarded failed to display r #1"});
}

TEST(HouseAds, TheBannerReportsALoadEachTimeItComesUp) {
  HouseAdsNetwork house;
  Recorder rec;
  FakePresenter strip;
  house.SetListener(rec.listener());
  house.SetPresenter(&strip);
  // Unlike a full-screen ad, a banner that is not loaded reports nothing when shown, not even a
  // failure.
  house.Show(AdFormat::Banner, "b");
  EXPECT_TRUE(rec.Take().empty()) << "not loaded yet";
  house.Load(AdFormat::Banner, "b");
  house.Show(AdFormat::Banner, "b");
  house.Show(AdFormat::Banner, "b");  // already up: nothing new
  // One line comes from Load and one from the banner coming up; the repeated Show adds none.
  EXPECT_EQ(rec.Take(), (Lines{"banner loaded b", "banner loaded b"}));
  EXPECT_TRUE(strip.banner);
  house.HideBanner("b");
  EXPECT_FALSE(strip.banner);
  // Hiding keeps the banner loaded, so it can come up again without another Load and reports once
  // more.
  house.Show(AdFormat::Banner, "b");
  EXPECT_EQ(rec.Take(), Lines{"banner loaded b"});
}

TEST(HouseAds, ACardClosingAfterTheNetworkWentReportsNothing) {
  FakePresenter card;
  Recorder rec;
  {
    // The card and the recorder live outside this block, so the network is destroyed while the
    // card still holds its close callback.
    HouseAdsNetwork house;
    house.SetListener(rec.listener());
    house.SetPresenter(&card);
    house.Load(AdFormat::Rewarded, "r");
    house.Show(AdFormat::Rewarded, "r");
  }
  // Discards the lines from loading and showing, so the final check sees only what closing adds.
  rec.Take();
  // Runs the callback after its network is gone; it must notice that and neither touch the network
  // nor report a reward.
  card.Close(true);
  EXPECT_TRUE(rec.events.empty());
}

TEST(NoAds, IsNeverReadyAndRefusesEveryRequest) {
  UnconnectedAdsNetwork none;
  Recorder rec;
  none.SetListener(rec.listener());
  EXPECT_FALSE(none.connected());
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    none.Load(f, "u");
    none.Show(f, "u");
    EXPECT_FALSE(none.IsReady(f, "u"));
  }
  // Every request gets exactly one failure line, and none carries a number, so the error passed is
  // 0.
  EXPECT_EQ(rec.Take(), (Lines{"interstitial failed to load u", "interstitial failed to display u",
                               "rewarded failed to load u", "rewarded failed to display u"}));
}

}  // namespace
