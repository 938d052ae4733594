// The handlers the game's buttons are bound to: each plays the click sound where it makes one,
// reports its analytics event, and calls one operation of another part. These are the handlers of
// the outside services (share, rate, leaderboard, achievements, gifts, videos, the coin offer);
// the screens' own handlers join them.
//
// A video's reward is paid only when the callback says the video was watched: with no network
// connected the callback never runs, and a video that failed to show pays nothing.
#pragma once

#include "platform/engine.h"

class UIButton : public eng::Component {
 public:
  static constexpr int kVideoCoins = 50;
  static constexpr int kGiveCoins = 50;
  static constexpr int kFreeGiftCoins = 25;

  static void Achievements();
  static void Leaderboard();
  static void Like();
  static void OpenFreeGiftPanel();
  static void OpenCharacterGiftPanel();
  static void PlayButtonSound();
  static void PurchasePopUp();
  static void Share();
  static void Rate();
  static void Skip();
  static void WatchAd();
  static void GiveCoin();
  // Refused while no free gift is due (once per interval, as the gift panel).
  static void FreeGift();
  static void UnlockItem(bool isBall);

  static void ClickSound();
};
