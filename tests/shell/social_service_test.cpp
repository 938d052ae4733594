// The social features: the automatic sign-in and its remembered choice, best-score reports, the
// leaderboard and achievements buttons with their network-problem message, the score
// achievements, the permission step before a share, and the reachability probe.
#include <gtest/gtest.h>

#include "content/pop_up.h"
#include "core/constants.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "services/c_network.h"
#include "services/social_service.h"
#include "tests/shell/service_fixture.h"
#include "ui/pop_up.h"
#include "ui/score_manager.h"
#include "ui/ui_button.h"

using namespace eng;

namespace {

class SocialTest : public svc::ServiceTest {
 protected:
  SocialService& Start() {
    SocialService& s = Add<SocialService>("SocialService");
    runner.Step();
    return s;
  }
  // A fresh start of the program on the same store: the service's own session is gone.
  SocialService& Restart() {
    runner.engine().Clear();
    svc::Games().SignOut();
    return Start();
  }
  PopUp& WithPopUp() {
    PopUp& p = Build("PopUp", content::BuildPopUp);
    runner.Step();
    return p;
  }
  std::vector<int64_t> Board() {
    std::vector<int64_t> out;
    for (const auto& r : svc::Games().TopScores(CONSTANT::LEADERBOARD_ID, 10))
      out.push_back(r.score);
    return out;
  }
};

TEST_F(SocialTest, AFailedAutomaticSignInIsRememberedAndNotTriedAgain) {
  svc::Games().failSignIn = true;
  Start();
  EXPECT_EQ(svc::Games().signInAttempts(), 1);
  EXPECT_EQ(Prefs::GetInt(SocialService::IS_LOGGED_IN), 1);
  svc::Games().failSignIn = false;
  Restart();
  EXPECT_EQ(svc::Games().signInAttempts(), 1) << "the stored 1 stops the automatic sign-in";

  // A sign-in from a button succeeds: stored as 0, and the best score goes out at once.
  Prefs::SetInt(Keys::best_score_key, 40);
  bool ok = false;
  SocialService::Login([&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Prefs::GetInt(SocialService::IS_LOGGED_IN), 0);
  EXPECT_EQ(Board(), std::vector<int64_t>{40});
  Restart();
  EXPECT_EQ(svc::Games().signInAttempts(), 3) << "tried again at the next start";
}

TEST_F(SocialTest, ScoresGoOutOnlyWhileEnabledAndSignedIn) {
  SocialService& s = Start();
  ScoreManager::score = 70;
  ScoreManager::SetBestScore({});
  ScoreManager::score = 60;
  ScoreManager::SetBestScore({});  // not a new best
  s.isEnabled = false;
  ScoreManager::score = 90;
  ScoreManager::SetBestScore({});
  EXPECT_EQ(Prefs::GetInt(Keys::best_score_key), 90);
  EXPECT_EQ(Board(), (std::vector<int64_t>{70, 0})) << "0: the stored best at sign-in";
}

TEST_F(SocialTest, TheButtonsSignInFirstAndSayWhenTheNetworkFails) {
  svc::Games().failSignIn = true;
  Start();
  std::vector<GamesScreen> opened;
  svc::Games().SetScreenOpener([&](GamesScreen s) { opened.push_back(s); });
  PopUp& popUp = WithPopUp();
  UIButton::Leaderboard();
  runner.Run(0.5);
  EXPECT_TRUE(popUp.IsOpen());
  EXPECT_EQ(popUp.detailsTextValue->text(), SocialService::kNetworkProblem);
  EXPECT_FALSE(popUp.submit->activeSelf());
  EXPECT_EQ(popUp.cancelTextValue->text(), "OK");
  EXPECT_TRUE(opened.empty());
  popUp.Cancel();
  runner.Run(0.5);

  svc::Games().failSignIn = false;
  UIButton::Achievements();
  UIButton::Leaderboard();
  EXPECT_EQ(opened,
            (std::vector<GamesScreen>{GamesScreen::Achievements, GamesScreen::Leaderboard}));
}

TEST_F(SocialTest, TheAchievementOfTheCurrentScoreOnly) {
  SocialService& s = Start();
  ASSERT_EQ(s.ACHIEVEMENT_IDS.size(), 7u);
  for (const auto& [score, id] : s.ACHIEVEMENT_IDS) EXPECT_EQ(id.size(), 18u) << score;
  ScoreManager::score = 51;
  s.UnlockAchievement();
  EXPECT_TRUE(svc::Games().Achievements().empty());
  ScoreManager::score = 50;
  s.UnlockAchievement();
  const auto list = svc::Games().Achievements();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, s.ACHIEVEMENT_IDS.at(50));
  EXPECT_TRUE(list[0].unlocked());
}

TEST_F(SocialTest, EveryPermissionOutcomeEndsInAShare) {
  SocialService& s = Start();
  PopUp& popUp = WithPopUp();
  auto shares = [] { return svc::Share().shares().size(); };

  // Granted already: captured at the end of this frame, shared once, no question.
  UIButton::Share();
  runner.Step();
  ASSERT_EQ(shares(), 1u);
  EXPECT_EQ(svc::Share().shares()[0].title, SocialService::kShareTitle);
  EXPECT_EQ(svc::Share().shares()[0].message, SocialService::kShareMessage);
  EXPECT_EQ(svc::Share().shares()[0].base64Png.rfind("iVBORw0KGgo", 0), 0u) << "a PNG";
  EXPECT_TRUE(svc::Share().requests().empty());
  EXPECT_FALSE(popUp.IsOpen());

  // Denied once: asked why; "ACCEPT" asks again.
  svc::Share().permitted = false;
  svc::Share().outcomes = {PermissionResult::Denied, PermissionResult::Denied};
  s.Share(true);
  runner.Run(0.5);
  ASSERT_TRUE(popUp.IsOpen());
  EXPECT_EQ(popUp.detailsTextValue->text(), SocialService::kPermissionNeeded);
  EXPECT_EQ(popUp.submitTextValue->text(), "ACCEPT");
  EXPECT_EQ(popUp.cancelTextValue->text(), "SHARE ANYWAY");
  popUp.Submit();
  runner.Run(0.5);
  EXPECT_EQ(svc::Share().requests().size(), 2u);
  EXPECT_EQ(shares(), 1u);
  // ... and "SHARE ANYWAY" shares without it.
  popUp.Cancel();
  runner.Run(0.5);
  EXPECT_EQ(shares(), 2u);

  // Denied for good: shared without asking the player.
  svc::Share().outcomes = {PermissionResult::DeniedAndDontAskAgain};
  s.Share(true);
  runner.Step();
  EXPECT_EQ(shares(), 3u);
  EXPECT_FALSE(popUp.IsOpen());
  EXPECT_EQ(s.sharesStarted(), 3);
}

TEST(CNetworkTest, AnswersFromTheDevicesNetworkState) {
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_FALSE(CNetwork::HasInternet());
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(CNetwork::HasInternet());
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(CNetwork::HasInternet());
  Application::SetReachabilityOverride(std::nullopt);
}

}  // namespace
