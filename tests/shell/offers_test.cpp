// The offers: the time-stamp string both ways and what a bad one reads as, when a free gift is
// due, the incentive pop-up's two boxes and its callback, and the two gift panels as a player
// presses them.
#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "audio/sound_templates.h"
#include "content/offers.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/incentive_pop_up.h"
#include "services/incentive_service.h"
#include "services/time_stamp.h"
#include "services/ui_character_gift.h"
#include "services/ui_free_gift.h"
#include "tests/shell/service_fixture.h"
#include "ui/ui_button.h"

using namespace eng;

namespace {

// Goes through local time, as the stamps do, so the expected strings hold in whatever time zone
// the tests run.
std::time_t At(int y, int mo, int d, int h, int mi, int s) {
  return LocalDateTime{y, mo, d, h, mi, s}.ToTime();
}

TEST(TimeStampTest, PlainNumbersWithoutLeadingZerosReadBackAsTheSameMoment) {
  struct Case {
    LocalDateTime t;
    const char* text;
  };
  for (const Case& c : {Case{{2025, 1, 1, 0, 0, 5}, "2025_1_1_0_0_5"},
                        Case{{2024, 3, 7, 9, 5, 0}, "2024_3_7_9_5_0"},
                        Case{{2024, 2, 29, 23, 59, 59}, "2024_2_29_23_59_59"},
                        Case{{1999, 12, 31, 12, 30, 45}, "1999_12_31_12_30_45"}}) {
    EXPECT_EQ(TimeStamp::Format(c.t), c.text);
    // Parse returns an optional, and an empty one never equals a value, so a failed read fails
    // here too.
    EXPECT_EQ(TimeStamp::Parse(c.text), c.t) << c.text;
    EXPECT_EQ(LocalDateTime::FromTime(c.t.ToTime()), c.t) << c.text;
  }
  TimeStamp::clock = [] { return At(2025, 1, 1, 0, 0, 5); };
  EXPECT_EQ(TimeStamp::Now(), "2025_1_1_0_0_5");
  // The clock is static and these plain tests have no fixture to restore it, so it is put back by
  // hand.
  TimeStamp::clock = nullptr;
  // Parts beyond the sixth are ignored; leading zeros still read as decimal numbers.
  EXPECT_EQ(TimeStamp::Parse("2024_3_7_9_5_0_anything"), (LocalDateTime{2024, 3, 7, 9, 5, 0}));
  // "08" and "09" are not valid octal numbers, so a reader that took a leading zero for octal
  // would fail on this stamp.
  EXPECT_EQ(TimeStamp::Parse("2024_03_07_09_05_00"), (LocalDateTime{2024, 3, 7, 9, 5, 0}));
}

TEST(TimeStampTest, AnythingElseCannotBeRead) {
  // The rows cover too few or empty parts, signs and blanks, wrong separators, values just outside
  // their range and a year too large for a 32-bit int. 2023 is no leap year, so its 29 February
  // fails while that of 2024 is read above. The last row shows that a trailing newline is not
  // skipped.
  for (const char* bad : {"",
                          "garbage",
                          "2024_3_7_9_5",
                          "2024_3_7_9_5_",
                          "2024__3_7_9_5_0",
                          "2024_3_7_9_5_x",
                          "-2024_3_7_9_5_0",
                          "2024_+3_7_9_5_0",
                          " 2024_3_7_9_5_0",
                          "2024-3-7-9-5-0",
                          "0_1_1_0_0_0",
                          "2024_0_7_9_5_0",
                          "2024_13_7_9_5_0",
                          "2023_2_29_9_5_0",
                          "2024_4_31_9_5_0",
                          "2024_3_7_24_5_0",
                          "2024_3_7_9_60_0",
                          "2024_3_7_9_5_60",
                          "99999999999_1_1_0_0_0",
                          "2024_3_7_9_5_0\n"})
    EXPECT_EQ(TimeStamp::Parse(bad), std::nullopt) << '"' << bad << '"';
}

class OffersTest : public svc::ServiceTest {
 protected:
  void SetNow(std::time_t t) {
    now = t;
    // The clock reads the member at each call, so a test can later move time by changing `now`
    // alone.
    TimeStamp::clock = [this] { return now; };
  }
  int Coins() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
  std::time_t now = 0;
};

TEST_F(OffersTest, AFreeGiftIsDueOncePerIntervalAndABadStampNeverGivesTwice) {
  const std::time_t t0 = At(2024, 3, 7, 9, 5, 0);
  SetNow(t0);
  const double day = IncentiveService::kDefaultFreeGiftInterval;
  struct Case {
    const char* stored;  // nullptr: absent; "@": stamped `ago` seconds before now
    double ago;
    bool due;
  };
  // Missing and unreadable stamps count as due. The limit is inclusive: one second short of the
  // interval is not due, exactly the interval is.
  const Case cases[] = {
      {nullptr, 0, true},           {"", 0, true},   {"garbage", 0, true},  {"2024_3_7", 0, true},
      {"2024_14_1_0_0_0", 0, true}, {"@", 0, false}, {"@", day - 1, false}, {"@", day, true},
      {"@", 3 * day, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "absent") + " " + std::to_string(c.ago));
    // Each row gets its own empty store, because the check may itself write a stamp, which would
    // otherwise carry over into the next row.
    MemoryPrefs fresh;
    PrefStoreScope scoped(fresh);
    if (c.stored && std::string(c.stored) == "@")
      Prefs::SetString(Keys::DAILY_OFFER_TIME,
                       TimeStamp::Format(LocalDateTime::FromTime(t0 - static_cast<time_t>(c.ago))));
    else if (c.stored)
      Prefs::SetString(Keys::DAILY_OFFER_TIME, c.stored);
    EXPECT_EQ(IncentiveService::IsFreeGiftDue(), c.due);
  }
  // A stamp in the future (the clock was set back) counts as taken now, and is rewritten so.
  Prefs::SetString(Keys::DAILY_OFFER_TIME, "2030_1_1_0_0_0");
  EXPECT_FALSE(IncentiveService::IsFreeGiftDue());
  // Without the rewrite a stamp from 2030 would hold the gift back until then. Now the wait is one
  // interval from the moment of the check, as the next two lines show.
  EXPECT_EQ(Prefs::GetString(Keys::DAILY_OFFER_TIME), "2024_3_7_9_5_0");
  SetNow(t0 + static_cast<time_t>(day));
  EXPECT_TRUE(IncentiveService::IsFreeGiftDue());
}

TEST_F(OffersTest, ThePopUpsTwoBoxesAndTheCallbackOfTheLastOpen) {
  IncentivePopUp& popUp = Build("IncentivePopUp", content::BuildIncentivePopUp);
  runner.Step();
  // The pop-up hides its own canvas on starting, so the frame before this is needed.
  EXPECT_FALSE(popUp.canvas->gameObject().activeSelf());
  std::vector<bool> calls;
  popUp.Open("", "50 COINS!", "OK", false, [&](bool v) { calls.push_back(v); });
  // Looks at the box in the middle of its zoom. The 0.4 s that follow bring it to rest at full
  // size.
  runner.Run(0.1);
  EXPECT_FALSE(popUp.IsOpen()) << "opening";
  EXPECT_EQ(popUp.popUpBox->transform().localScale().z, 0.0f) << "the overshoot has a z of 0";
  runner.Run(0.4);
  EXPECT_TRUE(popUp.IsOpen());
  EXPECT_EQ(popUp.popUpBox->transform().localScale(), Vec3(1, 1, 1));
  popUp.ButtonAction();
  runner.Run(0.5);
  EXPECT_FALSE(popUp.canvas->gameObject().activeSelf());
  EXPECT_EQ(calls, std::vector<bool>{true});

  popUp.Open("", "25 COINS!", "", false, [&](bool v) { calls.push_back(v); });
  EXPECT_EQ(popUp.buttonTextValue->text(), "OK") << "an empty caption keeps the last one";
  runner.Run(0.5);
  popUp.ButtonAction();
  runner.Run(0.5);
  // No callback is passed here, so the third true in `calls` can only come from the one given to
  // the second Open.
  popUp.OpenCoinPopUp();  // keeps the callback of the last Open
  runner.Run(0.5);
  EXPECT_TRUE(popUp.coinPopUpBox->activeSelf());
  EXPECT_FALSE(popUp.popUpBox->activeSelf());
  EXPECT_FALSE(popUp.watchAd->activeSelf());
  popUp.Cancel(true);
  runner.Run(0.5);
  EXPECT_EQ(calls, (std::vector<bool>{true, true, true}));
  // The closing zoom leaves the box at scale 0, the size from which it grows when opened again.
  EXPECT_EQ(popUp.coinPopUpBox->transform().localScale(), Vec3(0.0f));

  // Held for a single frame and then released, since the key state is global and would go on into
  // later frames.
  Input::SetKey('c', true);  // the desktop's shortcut to the coin offer
  runner.Step();
  Input::SetKey('c', false);
  EXPECT_TRUE(popUp.canvas->gameObject().activeSelf());
}

class GiftPanelTest : public OffersTest {
 protected:
  void SetUp() override {
    // The templates must be registered before the sound manager is loaded by its path. The panels
    // and the sound checks below need its instance.
    RegisterSoundTemplates();
    BuildScope([] { Instantiate(Resources::Load(SoundPaths::SoundManager)); });
    SetNow(At(2024, 3, 7, 9, 5, 0));
  }
  bool Celebrating() { return SoundManager::Instance->celebrate->isPlaying(); }
};

TEST_F(GiftPanelTest, TheFreeGiftCreditsTwentyOnceWithACelebrationAndThenWaits) {
  UIFreeGift& gift = Build("Gifts", content::BuildFreeGiftPanel);
  gift.gameObject().SetActive(true);
  runner.Run(0.5);
  EXPECT_TRUE(gift.tutorial->activeSelf());
  const int before = Coins();
  gift.OpenGiftBox();
  gift.OpenGiftBox();  // pressed again while it opens: refused, the gift is taken
  // Read before a frame has run: the stamp is written at the press and not when the coins arrive,
  // so leaving during the opening cannot earn a second gift.
  EXPECT_EQ(Prefs::GetString(Keys::DAILY_OFFER_TIME), "2024_3_7_9_5_0");
  EXPECT_EQ(Prefs::GetInt(Keys::FIRST_TIME_OFFER), 1);
  EXPECT_FALSE(gift.backButton->activeSelf());
  gift.Back();  // nothing while opening
  // Back plays the button sound when it acts, so silence shows that the press was ignored.
  EXPECT_FALSE(SoundManager::Instance->button->isPlaying());
  runner.Run(1.05);
  // The coins come at the end of the opening, about a second after the press, and two presses pay
  // 20, not 40.
  EXPECT_EQ(Coins(), before + 20);
  EXPECT_EQ(gift.UIGiftValue->text(), "20");
  EXPECT_TRUE(gift.UIGiftValue->gameObject().activeSelf());
  EXPECT_TRUE(Celebrating());
  EXPECT_TRUE(gift.backButton->activeSelf());

  // Shown again the same day: the box stays shut and says when the next gift comes.
  gift.gameObject().SetActive(false);
  // One hour of the 24 has gone by, which gives the 23:00:00 below. The panel is hidden first, so
  // that showing it again makes it look at the stamp anew.
  now += 3600;
  gift.gameObject().SetActive(true);
  runner.Run(0.5);
  EXPECT_TRUE(gift.nextGiftText->gameObject().activeSelf());
  EXPECT_EQ(gift.nextGiftText->text(), "NEXT GIFT IN 23:00:00");
  EXPECT_FALSE(gift.tutorial->activeSelf());
  gift.OpenGiftBox();
  UIButton::FreeGift();  // the free-gift button keeps the same interval
  // Longer than the 1.05 s that the paid opening took, so a second payment would already be in the
  // balance.
  runner.Run(1.5);
  EXPECT_EQ(Coins(), before + 20);
}

TEST_F(GiftPanelTest, SoundOffMakesTheGiftSilentButStillPays) {
  // Sound goes off before the panel is built. The credit must not depend on the sound being
  // played.
  SoundManager::Instance->ToggleSound({});
  UIFreeGift& gift = Build("Gifts", content::BuildFreeGiftPanel);
  gift.gameObject().SetActive(true);
  runner.Run(0.5);
  gift.OpenGiftBox();
  runner.Run(1.1);
  EXPECT_FALSE(Celebrating());
  // The store is empty at the start of the test, so the balance is the gift alone.
  EXPECT_EQ(Coins(), 20);
}

TEST_F(GiftPanelTest, TheCharacterGiftOpensOncePerShowingAndItsBackWaitsForIt) {
  UICharacterGift& gift = Build("Gifts", content::BuildCharacterGiftPanel);
  gift.gameObject().SetActive(true);
  runner.Run(0.5);
  // After half a second the car has finished driving in and rests at the origin of its parent.
  EXPECT_EQ(gift.UICar->transform().localPosition(), Vec3(0.0f));
  gift.OpenGiftBox();
  // One frame in between puts the second press inside the running opening and not in the same
  // frame as the first.
  runner.Step();
  gift.OpenGiftBox();  // a second press while it opens
  gift.Back();         // nothing until it has been opened
  EXPECT_FALSE(SoundManager::Instance->button->isPlaying());
  EXPECT_FALSE(gift.UIBackButton->activeSelf());
  runner.Run(0.5);
  // The box has been moved from the car to the panel itself. Left under the car, it would be
  // carried off to -850 with it.
  EXPECT_EQ(gift.UIGiftBox->transform().parent(), &gift.transform()) << "stays when the car goes";
  EXPECT_EQ(gift.UICar->transform().localPosition(), Vec3(-850.0f, 0.0f, 0.0f));
  runner.Run(1.0);
  // About 1.5 s after the press the opening is over: the box is hidden and the back button
  // appears, and from here on Back acts and plays its sound.
  EXPECT_TRUE(gift.finished());
  EXPECT_TRUE(Celebrating());
  EXPECT_FALSE(gift.UIGiftBox->activeSelf());
  EXPECT_TRUE(gift.UIBackButton->activeSelf());
  gift.Back();
  EXPECT_TRUE(SoundManager::Instance->button->isPlaying());
}

}  // namespace
