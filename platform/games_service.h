// The platform's games service: sign-in, leaderboard scores, achievement progress, and the
// service's own leaderboard and achievements screens.
//
// On the desktop the service keeps its records in SQLite in the data directory
// (engine/services: SqliteGamesService) and the game draws the two screens itself: it installs a
// screen opener and reads the records back. Until a program installs a backend, one held in
// memory serves.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

enum class GamesScreen { Leaderboard, Achievements };

// One accepted score: the first time it was reported (seconds since 1970, UTC).
struct ScoreRecord {
  int64_t score = 0;
  int64_t time = 0;
  bool operator==(const ScoreRecord&) const = default;
};

struct AchievementRecord {
  std::string id;
  double progress = 0.0;     // percent, the highest reported
  int64_t unlockedTime = 0;  // when progress first reached 100; 0 while locked
  bool unlocked() const { return progress >= 100.0; }
};

class GamesService {
 public:
  using Done = std::function<void(bool success)>;
  using ScreenOpener = std::function<void(GamesScreen screen)>;

  virtual ~GamesService() = default;
  // The local user's authenticated flag.
  virtual bool IsAuthenticated() const = 0;
  // `done` runs once with the outcome.
  virtual void Authenticate(Done done) = 0;
  virtual void SignOut() = 0;
  // Fire and forget; `done` may be empty. Refused (done(false)) while signed out.
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) = 0;
  // progress in percent, 100 = complete. Refused while signed out.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              Done done = {}) = 0;
  // Best first, at most `limit`.
  virtual std::vector<ScoreRecord> TopScores(const std::string& leaderboardId,
                                             size_t limit) const = 0;
  // Every achievement with a report, by id.
  virtual std::vector<AchievementRecord> Achievements() const = 0;

  // Opens the service's screen: through the installed opener (logged when there is none).
  void ShowLeaderboardUI() { OpenScreen(GamesScreen::Leaderboard); }
  void ShowAchievementsUI() { OpenScreen(GamesScreen::Achievements); }
  void SetScreenOpener(ScreenOpener opener) { opener_ = std::move(opener); }
  int screensOpened() const { return screensOpened_; }

  // The backend the game talks to. Does not take ownership; nullptr goes back to the in-memory
  // backend.
  static GamesService& Get();
  static void Install(GamesService* service);

 private:
  void OpenScreen(GamesScreen screen);
  ScreenOpener opener_;
  int screensOpened_ = 0;
};

// The service held in memory. Sign-in succeeds unless failSignIn is set.
class LocalGamesService : public GamesService {
 public:
  bool failSignIn = false;

  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate(Done done) override;
  void SignOut() override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done = {}) override;
  std::vector<ScoreRecord> TopScores(const std::string& leaderboardId, size_t limit) const override;
  std::vector<AchievementRecord> Achievements() const override;

  int signInAttempts() const { return attempts_; }
  int scoreReports() const { return scoreReports_; }
  void Reset();

 private:
  bool signedIn_ = false;
  int attempts_ = 0;
  int scoreReports_ = 0;
  std::map<std::string, std::vector<ScoreRecord>> scores_;
  std::map<std::string, AchievementRecord> achievements_;
};

}  // namespace eng
