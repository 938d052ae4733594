// The games service on this machine: the leaderboard's scores and the achievements kept in SQLite
// at <dataDir>/games.sqlite3 (WAL journal, every report its own committed transaction), so they
// survive restarts and another connection (a second program, the sqlite3 shell) may read and
// write the file at the same time. The local account signs in without a network; set failSignIn
// to refuse. Reports made while signed out are refused, as a real service would.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/games_service.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteGamesService final : public GamesService {
 public:
  // Opens or creates the store (creating dataDir). A damaged or foreign file is moved aside to
  // games.sqlite3.corrupt-<date>-<time> and an empty store takes its place. nullptr with *error
  // when the directory cannot be used.
  static std::unique_ptr<SqliteGamesService> Open(const std::filesystem::path& dataDir,
                                                  std::string* error);
  ~SqliteGamesService() override;
  SqliteGamesService(const SqliteGamesService&) = delete;
  SqliteGamesService& operator=(const SqliteGamesService&) = delete;

  bool failSignIn = false;

  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate(Done done) override;
  void SignOut() override;
  void ReportScore(int64_t score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double progress, Done done = {}) override;
  std::vector<ScoreRecord> TopScores(const std::string& leaderboardId, size_t limit) const override;
  std::vector<AchievementRecord> Achievements() const override;

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  SqliteGamesService(std::filesystem::path file, sqlite3* db);
  bool Prepare();
  // Runs a prepared write with its bindings; logs the first failure of a series.
  bool Step(sqlite3_stmt* statement, const char* what);

  std::filesystem::path file_;
  sqlite3* db_;
  sqlite3_stmt* addScore_ = nullptr;
  sqlite3_stmt* addProgress_ = nullptr;
  sqlite3_stmt* topScores_ = nullptr;
  sqlite3_stmt* achievements_ = nullptr;
  mutable std::mutex mutex_;
  bool signedIn_ = false;
  bool failing_ = false;
};

}  // namespace eng
