/*
 * Connects the game to the games service and the share sheet. Score and achievement reports pass
 * only while the player is authenticated; the two screens go through ShowSignedIn, which logs in
 * first when needed. Sharing runs from Share(bool) through an optional permission request and
 * OnPermission to the two-text Share, whose routine captures the frame and hands it to ShareAPI.
 * Start has to run before permission answers are acted on.
 */
#include "services/social_service.h"

#include "core/constants.h"
#include "platform/app.h"
#include "platform/games_service.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/share_api.h"
#include "ui/pop_up.h"
#include "ui/score_manager.h"

using namespace eng;

SocialService::SocialService() : ACHIEVEMENT_IDS(AchievementIds()) {}

const std::map<int32_t, std::string>& SocialService::AchievementIds() {
  // Resource ids of the games service, 18 characters each.
  static const std::map<int32_t, std::string> ids = {
      {5, "CgkIgoldshaftQA005"},   {50, "CgkIgoldshaftQA050"},  {75, "CgkIgoldshaftQA075"},
      {100, "CgkIgoldshaftQA100"}, {200, "CgkIgoldshaftQA200"}, {500, "CgkIgoldshaftQA500"},
      {1000, "CgkIgoldshaftQ1000"}};
  return ids;
}

void SocialService::Start() {
  // A player who never tried has no stored value, which reads as 0, so the very first start
  // attempts a sign-in too.
  if (isEnabled && IsRememberedSignedIn()) Login([](bool) {});
  permissionHandlers_ = true;
}

// ---- Sign-in and records -----------------------------------------------------------------------

bool SocialService::IsRememberedSignedIn() { return Prefs::GetInt(IS_LOGGED_IN) == 0; }

void SocialService::SetLoginStatus(bool signedIn) { Prefs::SetInt(IS_LOGGED_IN, signedIn ? 0 : 1); }

void SocialService::Login(Callback success) {
  GamesService& games = GamesService::Get();
  // An existing session answers at once, without writing the preference or reporting the best
  // score.
  if (games.IsAuthenticated()) {
    if (success) success(true);
    return;
  }
  games.Authenticate([success](bool ok) {
    if (ok) {
      SetLoginStatus(true);
      if (success) success(true);
      // The best score is reported only now, since SetScore drops scores until the player is
      // authenticated.
      SetScore(ScoreManager::GetBestScore());
    } else {
      SetLoginStatus(false);
      if (success) success(false);
    }
  });
}

void SocialService::SetScore(int32_t score) {
  SocialService* s = Instance.get();
  if (!s || !s->isEnabled || !GamesService::Get().IsAuthenticated()) return;
  GamesService::Get().ReportScore(score, CONSTANT::LEADERBOARD_ID);
}

void SocialService::NetworkProblem() {
  if (PopUp* p = PopUp::Instance.get())
    p->Open(
        "", kNetworkProblem, "", "OK", false, [](bool) {}, [](bool) {});
}

void SocialService::ShowSignedIn(void (GamesService::*show)()) {
  if (GamesService::Get().IsAuthenticated()) {
    (GamesService::Get().*show)();
    return;
  }
  Login([show](bool ok) {
    if (ok)
      (GamesService::Get().*show)();
    else
      NetworkProblem();
  });
}

void SocialService::ShowLeaderBoard() { ShowSignedIn(&GamesService::ShowLeaderboardUI); }

void SocialService::ShowAchievement() { ShowSignedIn(&GamesService::ShowAchievementsUI); }

void SocialService::UnlockAchievement() {
  // Only an exact match counts: score 50 finds an id and 51 finds none, so this has to be called
  // while the score stands on the threshold.
  auto it = ACHIEVEMENT_IDS.find(ScoreManager::score);
  if (it != ACHIEVEMENT_IDS.end()) UnlockAchievement(it->second);
}

void SocialService::UnlockAchievement(const std::string& id) {
  if (!GamesService::Get().IsAuthenticated()) return;
  GamesService::Get().ReportProgress(id, kAchievementProgress);
}

// ---- Sharing -----------------------------------------------------------------------------------

void SocialService::Share(bool requestPermission) {
  NativeShare& share = NativeShare::Get();
  if (!requestPermission || share.IsPermitted(kWriteExternalStoragePermission)) {
    Share(kShareTitle, kShareMessage);
    return;
  }
  // The answer may arrive after the component is gone; the Ref then lets the callback do nothing.
  Ref<SocialService> self(*this);
  share.RequestPermission(kWriteExternalStoragePermission, [self](PermissionResult result) {
    if (self) self->OnPermission(result);
  });
}

void SocialService::OnPermission(PermissionResult result) {
  if (!permissionHandlers_) return;  // not started: nothing listens yet
  switch (result) {
    case PermissionResult::Granted:
    case PermissionResult::DeniedAndDontAskAgain:
      // False skips the permission step; true would put the question again after it has been
      // settled.
      Share(false);
      break;
    case PermissionResult::Denied: {
      PopUp* p = PopUp::Instance.get();
      if (!p) {
        Share(false);  // a refusal never blocks the share
        break;
      }
      Ref<SocialService> self(*this);
      p->Open(
          "", kPermissionNeeded, "ACCEPT", "SHARE ANYWAY", false,
          [self](bool) {
            // Asks once more, so another plain refusal leads back to this pop-up; the other
            // handler shares without asking.
            if (self) self->Share(true);
          },
          [self](bool) {
            if (self) self->Share(false);
          });
      break;
    }
  }
}

void SocialService::Share(const std::string& title, const std::string& message) {
  StartRoutine(Sharing(title, message));
}

// The texts are taken by value because a coroutine may outlive references to its caller's strings;
// the capture callback copies them again, since it can run after this routine has ended.
Routine SocialService::Sharing(std::string title, std::string message) {
  // The picture of the frame being drawn now, read once drawing has finished (before it is shown),
  // and handed to the plug-in at once.
  Ref<SocialService> self(*this);
  ScreenCapture::CaptureAfterFrame([self, title, message](const Picture& picture) {
    // Only the count needs the component; the picture is shared even when it is gone. The count
    // rises before the attempt, so it includes shares that fail.
    if (self) ++self->sharesStarted_;
    if (!Services::API::ShareAPI::ShareImage(title, message, picture))
      Log("SocialService: the screenshot could not be shared");
  });
  co_return;
}
