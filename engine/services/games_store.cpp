// The games service's SQLite store: opening with damage recovery, the score and progress writes as
// single statements (each one committed transaction), and the reads behind the game's screens.
#include "engine/services/games_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/prefs/sqlite_file.h"
#include "engine/services/settings.h"
#include "platform/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// As SQLite keeps them in sqlite_schema; a file whose tables read otherwise is not ours.
constexpr const char* kScoresSql =
    "CREATE TABLE scores(board TEXT NOT NULL, score INTEGER NOT NULL, time INTEGER NOT NULL, "
    "PRIMARY KEY(board, score)) WITHOUT ROWID";
// The unlocked column is the unlock time in Unix seconds, 0 while locked. CheckSchema() compares
// this text literally, so even a change of spacing makes existing stores count as foreign.
constexpr const char* kAchievementsSql =
    "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL, "
    "unlocked INTEGER NOT NULL) WITHOUT ROWID";

using sqlite_file::BindText;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

int CheckSchema(sqlite3* db, bool* fresh, std::string* why) {
  std::string schema;
  const int rc =
      sqlite_file::Query(db, "SELECT sql FROM sqlite_schema ORDER BY name", &schema, why);
  if (rc != SQLITE_OK) return rc;
  // Sorted by name, achievements comes before scores, so the expected text has to be joined in
  // that order.
  const std::string ours = std::string(kAchievementsSql) + "\n" + kScoresSql;
  if (!schema.empty() && schema != ours) {
    *why = "it is not a games-service store of this game";
    return SQLITE_FORMAT;
  }
  *fresh = schema.empty();
  return SQLITE_OK;
}

constexpr const char* kTables[] = {kScoresSql, kAchievementsSql};

// Another connection's write holds the file for a moment at most.
constexpr sqlite_file::StoreSpec kSpec = {.name = "games store",
                                          .busyTimeoutMs = 2000,
                                          .exclusive = false,
                                          .checkSchema = CheckSchema,
                                          .tables = kTables};

void Call(const GamesService::Done& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

std::unique_ptr<SqliteGamesService> SqliteGamesService::Open(const fs::path& dataDir,
                                                             std::string* error) {
  std::string ignored;
  std::string& err = error ? *error : ignored;
  err.clear();
  if (dataDir.empty()) {
    err = "no data directory";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    err = "cannot create the data directory " + dataDir.string() + ": " + ec.message();
    return nullptr;
  }
  const fs::path file = dataDir / services::kGamesStoreFile;
  sqlite3* db = sqlite_file::OpenStore(file, kSpec, &err).db;
  if (!db) return nullptr;
  // From here the object owns db: an early return destroys it, which finalises the statements and
  // closes the connection. Hence the message below is built from sqlite3_errmsg(db) before
  // returning.
  std::unique_ptr<SqliteGamesService> store(new SqliteGamesService(file, db));
  if (!store->Prepare()) {
    err = "cannot prepare the games store " + file.string() + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

SqliteGamesService::SqliteGamesService(fs::path file, sqlite3* db)
    : file_(std::move(file)), db_(db) {}

SqliteGamesService::~SqliteGamesService() {
  // Statements go before the connection, which sqlite3_close_v2() would otherwise keep alive until
  // the last one is finalised. Finalising a null pointer does nothing.
  for (sqlite3_stmt* st : {addScore_, addProgress_, topScores_, achievements_})
    sqlite3_finalize(st);
  sqlite3_close_v2(db_);
}

// Compiles the four statements once for reuse; the chain stops at the first failure, so
// sqlite3_errmsg() in Open() describes it. The achievement upsert, traced: 60 at time 1000 stores
// progress 60, unlocked 0; 100 at 2000 gives 100 and 2000; 40 at 3000 changes neither, since
// unlocked is no longer 0 and max() keeps 100.
bool SqliteGamesService::Prepare() {
  constexpr unsigned kFlags = SQLITE_PREPARE_PERSISTENT;
  auto prep = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, kFlags, st, nullptr) == SQLITE_OK;
  };
  // A score is kept once, with the time it was first reached. Progress only grows; the moment it
  // first reaches 100 is the unlock time.
  return prep("INSERT INTO scores(board, score, time) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING",
              &addScore_) &&
         prep(
             "INSERT INTO achievements(id, progress, unlocked) "
             "VALUES(?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 ELSE 0 END) "
             "ON CONFLICT(id) DO UPDATE SET "
             "unlocked = CASE WHEN achievements.unlocked = 0 THEN excluded.unlocked "
             "ELSE achievements.unlocked END, "
             "progress = max(achievements.progress, excluded.progress)",
             &addProgress_) &&
         prep("SELECT score, time FROM scores WHERE board = ?1 ORDER BY score DESC LIMIT ?2",
              &topScores_) &&
         prep("SELECT id, progress, unlocked FROM achievements ORDER BY id", &achievements_);
}

// Runs a bound write statement; the caller holds mutex_. A repeated score also ends in
// SQLITE_DONE, as ON CONFLICT DO NOTHING is no error. Scores and achievements share failing_, so a
// run of failures is logged once, and the recovery once.
bool SqliteGamesService::Step(sqlite3_stmt* st, const char* what) {
  const int rc = sqlite3_step(st);
  const bool ok = rc == SQLITE_DONE;
  if (!ok && !failing_)
    Log("games service: cannot save the ", what, " to ", file_.string(), ": ", sqlite3_errmsg(db_));
  if (ok && failing_) Log("games service: saving to ", file_.string(), " works again");
  failing_ = !ok;
  // Comes after the log call, so the message is still that of the step. A statement must be reset
  // before it can be bound again, and reset alone keeps the old bindings.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return ok;
}

// Sign-in is a flag in memory, not in the store; it gates the two reports but not the reads.
void SqliteGamesService::Authenticate(Done done) {
  signedIn_ = !failSignIn;
  Log("games service: sign-in ", signedIn_ ? "succeeded" : "failed");
  Call(done, signedIn_);
}

void SqliteGamesService::SignOut() {
  signedIn_ = false;
  Log("games service: signed out");
}

void SqliteGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (!signedIn_) {
    Call(done, false);
    return;
  }
  bool ok;
  {
    // The statement and its bindings are shared, so binding and stepping stay under one lock. The
    // block ends before done is called, so the callback can use the service again, for instance
    // TopScores(), which takes the same mutex.
    std::lock_guard lock(mutex_);
    ok = BindText(addScore_, 1, leaderboardId) == SQLITE_OK &&
         sqlite3_bind_int64(addScore_, 2, score) == SQLITE_OK &&
         sqlite3_bind_int64(addScore_, 3, Now()) == SQLITE_OK && Step(addScore_, "score");
  }
  Call(done, ok);
}

void SqliteGamesService::ReportProgress(const std::string& achievementId, double progress,
                                        Done done) {
  if (!signedIn_) {
    Call(done, false);
    return;
  }
  // Clamped before binding because the SQL tests ?2 >= 100: 150 is stored as 100 and unlocks.
  progress = std::clamp(progress, 0.0, 100.0);
  bool ok;
  {
    std::lock_guard lock(mutex_);
    ok = BindText(addProgress_, 1, achievementId) == SQLITE_OK &&
         sqlite3_bind_double(addProgress_, 2, progress) == SQLITE_OK &&
         sqlite3_bind_int64(addProgress_, 3, Now()) == SQLITE_OK &&
         Step(addProgress_, "achievement");
  }
  Call(done, ok);
}

std::vector<ScoreRecord> SqliteGamesService::TopScores(const std::string& leaderboardId,
                                                       size_t limit) const {
  std::vector<ScoreRecord> out;
  std::lock_guard lock(mutex_);
  // Without the cap the largest 64-bit size_t would convert to -1, which SQLite takes as no limit;
  // it becomes 2147483647 instead.
  const auto cap = static_cast<sqlite3_int64>(
      std::min<size_t>(limit, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  if (BindText(topScores_, 1, leaderboardId) == SQLITE_OK &&
      sqlite3_bind_int64(topScores_, 2, cap) == SQLITE_OK) {
    while (sqlite3_step(topScores_) == SQLITE_ROW)
      out.push_back({sqlite3_column_int64(topScores_, 0), sqlite3_column_int64(topScores_, 1)});
  }
  // Ends the read, so this statement does not hold a lock on the file between calls.
  sqlite3_reset(topScores_);
  sqlite3_clear_bindings(topScores_);
  return out;
}

std::vector<AchievementRecord> SqliteGamesService::Achievements() const {
  std::vector<AchievementRecord> out;
  std::lock_guard lock(mutex_);
  while (sqlite3_step(achievements_) == SQLITE_ROW) {
    AchievementRecord r;
    // The text belongs to SQLite and is good only until the next step or reset, so it is copied;
    // the byte count keeps an embedded zero.
    const unsigned char* id = sqlite3_column_text(achievements_, 0);
    if (id) r.id.assign(reinterpret_cast<const char*>(id), sqlite3_column_bytes(achievements_, 0));
    r.progress = sqlite3_column_double(achievements_, 1);
    r.unlockedTime = sqlite3_column_int64(achievements_, 2);
    out.push_back(std::move(r));
  }
  sqlite3_reset(achievements_);
  return out;
}

}  // namespace eng
