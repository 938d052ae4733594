// The platform's games service: sign-in, leaderboard scores, achievement progress, and the
// service's own leaderboard and achievements screens.
//
// Until a program installs a backend (engine/services: LocalServices), a local one held in memory
// serves: sign-in succeeds unless failSignIn is set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class GamesService {
 public:
  using Done = std::function<void(bool success)>;

  virtual ~GamesService() = default;
  // The local user's authenticated flag.
  virtual bool IsAuthenticated() const = 0;
  // `done` runs once with the outcome.
  virtual void Authenticate(Done done) = 0;
  virtual void SignOut() = 0;
  // Fire and forget; `done` may be empty.
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) = 0;
  // progress in percent, 100 = complete.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              Done done = {}) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;

  // The backend the game talks to. Does not take ownership; nullptr goes back to the in-memory
  // backend.
  static GamesService& Get();
  static void Install(GamesService* service);
};

// The service on this machine: scores and progress stay in memory. Reports made while signed out
// fail (done(false)) and are not kept, as a real service would refuse them.
class LocalGamesService : public GamesService {
 public:
  bool failSignIn = false;
  // Run by the Show* calls after their log line (the UI may open its own screen here).
  std::function<void()> onShowLeaderboard;
  std::function<void()> onShowAchievements;

  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate(Done done) override;
  void SignOut() override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done = {}) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

  // Best score per leaderboard id.
  const std::map<std::string, int64_t>& bestScores() const { return best_; }
  // Highest progress per achievement id (0..100).
  const std::map<std::string, double>& achievements() const { return progress_; }
  int signInAttempts() const { return attempts_; }
  int scoreReports() const { return scoreReports_; }
  int leaderboardShows() const { return leaderboardShows_; }
  int achievementShows() const { return achievementShows_; }
  void Reset();

 private:
  bool signedIn_ = false;
  int attempts_ = 0;
  int scoreReports_ = 0;
  int leaderboardShows_ = 0;
  int achievementShows_ = 0;
  std::map<std::string, int64_t> best_;
  std::map<std::string, double> progress_;
};

}  // namespace eng
