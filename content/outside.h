// The outside services as scene 0 holds them: the service components with their settings, and
// the screens the desktop backends draw through the game (the house ad card and banner, the
// leaderboard screen, the share toast), the reward screens, and the round buttons on the play
// screen that reach them (two by two at its top right): free gift, coin video, share, leaderboard.
#pragma once

#include "platform/engine.h"

class AdService;
class HouseAdCard;
class IncentivePopUp;
class LeaderboardScreen;
class RateService;
class ShareToast;
class SocialService;
class UICharacterGift;
class UIFreeGift;

namespace content {

inline constexpr int kLeaderboardSortingOrder = 45;
inline constexpr int kHouseAdSortingOrder = 120;
inline constexpr int kToastSortingOrder = 130;

// The ad unit ids of the scene (the house network serves any).
inline constexpr const char* kInterstitialUnit = "house-interstitial";
inline constexpr const char* kRewardedUnit = "house-rewarded";
inline constexpr const char* kBannerUnit = "house-banner";

struct OutsideParts {
  AdService* ads = nullptr;
  SocialService* social = nullptr;
  RateService* rate = nullptr;
  IncentivePopUp* incentivePopUp = nullptr;
  UIFreeGift* freeGift = nullptr;
  UICharacterGift* characterGift = nullptr;
  HouseAdCard* houseAd = nullptr;
  LeaderboardScreen* leaderboard = nullptr;
  ShareToast* toast = nullptr;
  eng::GameObject* buttons = nullptr;  // the play screen's two rows of round buttons
};

// Builds everything above; the buttons go under `playScreen` (a stretched rectangle of the HUD).
OutsideParts BuildOutsideServices(eng::Transform* playScreen);

HouseAdCard& BuildHouseAdCard(eng::GameObject& root);
LeaderboardScreen& BuildLeaderboardScreen(eng::GameObject& root);
ShareToast& BuildShareToast(eng::GameObject& root);

}  // namespace content
