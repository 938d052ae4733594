// The handlers the game's buttons are bound to: each plays the click sound where it makes one,
// reports its analytics event, and calls one operation of another part. These are the handlers of
// the screens (play, replay, home, the settings row, the shop, the sound switch, the other
// scenes) and of the outside services (share, rate, leaderboard, achievements, gifts, videos, the
// coin offer).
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

  static constexpr int kTestCoins = 1000;

  static void Achievements();
  static void Back();
  static void CloseSettingsButton();
  static void DeactiveButton(eng::GameObject& g) { g.SetActive(false); }
  static void Home();
  static void Leaderboard();
  static void Like();
  static void More() { ClickSound(); }
  static void NextLevel() { Home(); }
  static void OpenFreeGiftPanel();
  static void OpenCharacterGiftPanel();
  // Starts the game from the menu; refused (silently) in play, after a game over or on the shop.
  static void Play();
  static void PlayButtonSound();
  static void Purchase();
  static void PurchasePopUp();
  static void Share();
  static void Rank() { ClickSound(); }
  static void Rate();
  static void Revive();
  static void Replay();
  static void Skip();
  static void Settings();
  static void ShowHome();
  static void GoToStandScene();
  static void ToggleSound();
  static void WatchAd();
  static void GiveCoin();
  // Refused while no free gift is due (once per interval, as the gift panel).
  static void FreeGift();
  static void UnlockItem(bool isBall);
  static void DisableButton(eng::GameObject& b) { b.SetActive(false); }
  static void OpenShop();
  static void CloseShop();
  static void GiveTestCurrency();
  static void GoToWorkShop();

  static void ClickSound();
};
