// The game's outward features: sharing a screenshot of the current screen with a fixed message
// (after the storage permission step where the platform has one), the leaderboard of best scores
// and the seven score achievements through the games service with an automatic sign-in at start,
// and the remembered sign-in choice.
//
// "CS_IS_LOGGED_IN" holds the inverse of the signed-in state: 0 or absent means signed in or
// never tried, 1 that the last sign-in failed or the player signed out. Only 0 lets the automatic
// sign-in run at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/share.h"

namespace eng {
class GamesService;
}

class SocialService : public eng::Component {
 public:
  using Callback = std::function<void(bool)>;

  static inline eng::Ref<SocialService> Instance;
  static inline const std::string IS_LOGGED_IN = "CS_IS_LOGGED_IN";
  static constexpr const char* kShareTitle = "#TovimarkGame";
  static constexpr const char* kShareMessage =
      "Hey!! Download this awesome game now!! #TovimarkGame";
  static constexpr const char* kNetworkProblem = "THERE WAS A PROBLEM CONNECTING TO NETWORK!";
  static constexpr const char* kPermissionNeeded =
      "TO SHARE SCREENSHOT WE NEED READ AND WRITE PERMISSION!";
  static constexpr double kAchievementProgress = 100.0;

  // Score -> achievement id, the seven thresholds in order.
  std::map<int32_t, std::string> ACHIEVEMENT_IDS;
  bool isEnabled = true;

  SocialService();
  // The ids every service is built with.
  static const std::map<int32_t, std::string>& AchievementIds();

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void Start() override;

  // A screenshot with the fixed title and message, asking for the permission first when asked to
  // and it is not granted yet. Every path ends in a share.
  void Share(bool requestPermission);
  // A screenshot with these texts, without a permission step.
  void Share(const std::string& title, const std::string& message);

  static void Login(Callback success);
  static void LogOut() { SetLoginStatus(false); }
  static void SetLoginStatus(bool signedIn);
  static bool IsRememberedSignedIn();
  // Reported only while the registered service is enabled and the player is signed in.
  static void SetScore(int32_t score);
  static void ShowLeaderBoard();
  static void ShowAchievement();
  // The achievement whose key is the current score, if there is one.
  void UnlockAchievement();
  static void UnlockAchievement(const std::string& id);

  // Shares started (the routine ran to the plug-in call) and handed over.
  int sharesStarted() const { return sharesStarted_; }

 private:
  eng::Routine Sharing(std::string title, std::string message);
  void OnPermission(eng::PermissionResult result);
  static void NetworkProblem();
  // Shows a screen of the games service, signing in first when needed; a failed sign-in says so.
  static void ShowSignedIn(void (eng::GamesService::*show)());

  bool permissionHandlers_ = false;
  int sharesStarted_ = 0;
};
