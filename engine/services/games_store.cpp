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
constexpr const char* kAchievementsSql =
    "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL, "
    "unlocked INTEGER NOT NULL) WITHOUT ROWID";

enum class OpenResult { kOk, kDamaged, kFailed };

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

int BindText(sqlite3_stmt* st, int index, const std::string& s) {
  if (s.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
  return sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// The first column of every row of sql, joined by '\n'.
int Query(sqlite3* db, const char* sql, std::string* out, std::string* why) {
  out->clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    if (!out->empty()) *out += '\n';
    if (t) out->append(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 0));
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) *why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return rc;
}

int Exec(sqlite3* db, const char* sql, std::string* why) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *why = sqlite3_errmsg(db);
  return rc;
}

OpenResult OpenDatabase(const fs::path& file, sqlite3** out, std::string* why) {
  *out = nullptr;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool present = fs::exists(status);
  if (present && !fs::is_regular_file(status)) {
    *why = "it is not a regular file";
    return OpenResult::kDamaged;
  }
  sqlite3* db = nullptr;
  auto fail = [&](int rc) {
    sqlite3_close_v2(db);
    return present && sqlite_file::IsDamage(rc) ? OpenResult::kDamaged : OpenResult::kFailed;
  };
  // The store's own mutex serialises this connection; other connections may share the file.
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fail(rc);
  }
  sqlite3_extended_result_codes(db, 1);
  // A file that turns out damaged must reach the moved-aside copy untouched.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    *why = "the file is read-only";
    return fail(SQLITE_READONLY);
  }
  // Another connection's write holds the file for a moment at most.
  sqlite3_busy_timeout(db, 2000);
  std::string text;
  if ((rc = Query(db, "PRAGMA quick_check", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "ok") {
    *why = "integrity check failed: " + text;
    return fail(SQLITE_CORRUPT);
  }
  std::string schema;
  rc = Query(db, "SELECT sql FROM sqlite_schema ORDER BY name", &schema, why);
  if (rc != SQLITE_OK) return fail(rc);
  const std::string ours = std::string(kAchievementsSql) + "\n" + kScoresSql;
  if (!schema.empty() && schema != ours) {
    *why = "it is not a games-service store of this game";
    return fail(SQLITE_FORMAT);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((rc = Query(db, "PRAGMA journal_mode = WAL", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "wal") {
    *why = "the file refuses the WAL journal (journal mode " + text + ")";
    return fail(SQLITE_OK);
  }
  if ((rc = Exec(db, "PRAGMA synchronous = NORMAL", why)) != SQLITE_OK) return fail(rc);
  if (schema.empty()) {
    const std::string create =
        std::string("BEGIN IMMEDIATE; ") + kScoresSql + "; " + kAchievementsSql + "; COMMIT";
    if ((rc = Exec(db, create.c_str(), why)) != SQLITE_OK) {
      Exec(db, "ROLLBACK", why);
      return fail(rc);
    }
  }
  *out = db;
  return OpenResult::kOk;
}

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
  sqlite3* db = nullptr;
  std::string why;
  OpenResult result = OpenDatabase(file, &db, &why);
  if (result == OpenResult::kDamaged) {
    std::string moveWhy;
    const fs::path moved = sqlite_file::MoveAside(file, &moveWhy);
    if (moved.empty()) {
      err = "the games store " + file.string() + " is unreadable (" + why +
            ") and could not be moved aside: " + moveWhy;
      return nullptr;
    }
    Log("The games store ", file.string(), " was unreadable (", why, "); moved it to ",
        moved.string(), " and started an empty store");
    result = OpenDatabase(file, &db, &why);
  }
  if (result != OpenResult::kOk) {
    err = "cannot open the games store " + file.string() + ": " + why;
    return nullptr;
  }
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
  for (sqlite3_stmt* st : {addScore_, addProgress_, topScores_, achievements_})
    sqlite3_finalize(st);
  sqlite3_close_v2(db_);
}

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

bool SqliteGamesService::Step(sqlite3_stmt* st, const char* what) {
  const int rc = sqlite3_step(st);
  const bool ok = rc == SQLITE_DONE;
  if (!ok && !failing_)
    Log("games service: cannot save the ", what, " to ", file_.string(), ": ", sqlite3_errmsg(db_));
  if (ok && failing_) Log("games service: saving to ", file_.string(), " works again");
  failing_ = !ok;
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return ok;
}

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
  const auto cap = static_cast<sqlite3_int64>(
      std::min<size_t>(limit, static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  if (BindText(topScores_, 1, leaderboardId) == SQLITE_OK &&
      sqlite3_bind_int64(topScores_, 2, cap) == SQLITE_OK) {
    while (sqlite3_step(topScores_) == SQLITE_ROW)
      out.push_back({sqlite3_column_int64(topScores_, 0), sqlite3_column_int64(topScores_, 1)});
  }
  sqlite3_reset(topScores_);
  sqlite3_clear_bindings(topScores_);
  return out;
}

std::vector<AchievementRecord> SqliteGamesService::Achievements() const {
  std::vector<AchievementRecord> out;
  std::lock_guard lock(mutex_);
  while (sqlite3_step(achievements_) == SQLITE_ROW) {
    AchievementRecord r;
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
