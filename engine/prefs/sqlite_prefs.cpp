// The SQLite preference store: opening with the single-owner lock and damage recovery, and the
// typed row reads and writes.
#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/prefs/sqlite_file.h"
#include "platform/log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr int kIntType = 0;
constexpr int kTextType = 1;

// As SQLite keeps it in sqlite_schema; a file whose prefs table reads otherwise is not ours.
constexpr const char* kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, "
    "1)), ivalue INTEGER, tvalue TEXT) WITHOUT ROWID";

enum class OpenResult { kOk, kDamaged, kFailed };

std::string ErrnoText(int e) { return std::generic_category().message(e); }

// Binds text by pointer and length: a view made from nothing has no data pointer, which SQLite
// would bind as NULL, and a negative length would make it read up to a NUL.
int BindText(sqlite3_stmt* st, int index, std::string_view s) {
  if (s.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
  return sqlite3_bind_text(st, index, s.data() ? s.data() : "", static_cast<int>(s.size()),
                           SQLITE_STATIC);
}

// A write refused for want of space: the disk, the user's quota, or the file size limit.
bool IsFull(sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return true;
  if ((rc & 0xff) != SQLITE_IOERR) return false;
  const int e = sqlite3_system_errno(db);
  return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

// SQLite's message with the operating system's reason, when there is one.
std::string ErrorText(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int e = sqlite3_system_errno(db);
  if (e != 0 && (sqlite3_errcode(db) & 0xff) != SQLITE_OK) text += " (" + ErrnoText(e) + ")";
  return text;
}

// Runs sql and gives the first column of its first row (empty when there is no row).
int QueryText(sqlite3* db, const char* sql, std::string* out, std::string* why) {
  out->clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      if (t) out->assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, 0));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) *why = ErrorText(db);
  sqlite3_finalize(st);
  return rc;
}

int Exec(sqlite3* db, const char* sql, std::string* why) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && why) *why = ErrorText(db);
  return rc;
}

// The journal beside the file must be a plain file for SQLite to use it; say so plainly instead
// of SQLite's "unable to open database file".
bool OddSibling(const fs::path& file, std::string* why) {
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path p = file.string() + suffix;
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
      *why = p.string() + " is not a regular file";
      return true;
    }
  }
  return false;
}

// Opens the database and checks that it is a sound store of ours, creating the table in a new one.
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
  // This connection is only ever used under the store's own mutex.
  if (OddSibling(file, why)) return fail(SQLITE_CANTOPEN);
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    *why = db ? ErrorText(db) : sqlite3_errstr(rc);
    return fail(rc);
  }
  sqlite3_extended_result_codes(db, 1);
  // Closing the last connection would checkpoint a WAL into the main file and delete it; a file
  // that turns out damaged must reach the moved-aside copy untouched.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    *why = "the file is read-only";
    return fail(SQLITE_READONLY);
  }
  // Only a foreign tool (a sqlite3 shell) could hold the file; wait a moment for it, not forever.
  sqlite3_busy_timeout(db, 1000);
  // The directory lock already makes this process the file's only user, so SQLite may keep its
  // file locks for the whole session: no lock calls per transaction and a WAL index in memory,
  // which halves the cost of a write and quarters that of a read.
  if ((rc = Exec(db, "PRAGMA locking_mode = EXCLUSIVE", why)) != SQLITE_OK) return fail(rc);

  std::string text;
  if ((rc = QueryText(db, "PRAGMA quick_check", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "ok") {
    *why = "integrity check failed: " + text;
    return fail(SQLITE_CORRUPT);
  }
  std::string schema;
  rc = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                 &schema, why);
  if (rc != SQLITE_OK) return fail(rc);
  if (schema.empty()) {
    if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", &text, why)) != SQLITE_OK) {
      return fail(rc);
    }
    if (text != "0") {
      *why = "it is a database without a preference table";
      return fail(SQLITE_FORMAT);
    }
  } else if (schema != kTableSql) {
    *why = "its preference table has an unknown layout";
    return fail(SQLITE_FORMAT);
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "wal") {
    *why = "the file refuses the WAL journal (journal mode " + text + ")";
    return fail(SQLITE_OK);
  }
  // A commit is in the WAL through write() before the call returns, so it survives the death of
  // the process (the OS keeps the page cache); only a power cut or OS crash may roll back the last
  // commits, and the file stays consistent even then. FULL would fsync every write: milliseconds
  // per change instead of microseconds.
  if ((rc = Exec(db, "PRAGMA synchronous = NORMAL", why)) != SQLITE_OK) return fail(rc);
  if (schema.empty() && (rc = Exec(db, kTableSql, why)) != SQLITE_OK) return fail(rc);
  *out = db;
  return OpenResult::kOk;
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& dataDir, std::string* error,
                                               std::string_view owner,
                                               std::string_view lockFileName) {
  std::string ignored;
  std::string& err = error ? *error : ignored;
  err.clear();
  const std::string dir = dataDir.string();
  if (dataDir.empty()) {
    err = "no data directory: neither a directory was given nor a home directory found";
    return nullptr;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    err = "cannot create the data directory " + dir + ": " + ec.message();
    return nullptr;
  }
  const fs::path lockPath = dataDir / fs::path(lockFileName);
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = "cannot write to the data directory " + dir + ": " + ErrnoText(errno);
    return nullptr;
  }
  // flock belongs to the open file description, so a second store in this same process conflicts
  // just as another process does; the kernel drops the lock when its owner dies, even by a kill.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    err = e == EWOULDBLOCK ? "another " + std::string(owner) + " is already using " + dir
                           : "cannot lock " + lockPath.string() + ": " + ErrnoText(e);
    return nullptr;
  }

  const fs::path file = dataDir / kFileName;
  sqlite3* db = nullptr;
  std::string why;
  std::string movedAside;
  fs::path movedTo;
  OpenResult result = OpenDatabase(file, &db, &why);
  if (result == OpenResult::kDamaged) {
    std::string moveWhy;
    const fs::path moved = sqlite_file::MoveAside(file, &moveWhy);
    movedTo = moved;
    if (moved.empty()) {
      ::close(fd);
      err = "the preference store " + file.string() + " is unreadable (" + why +
            ") and could not be moved aside: " + moveWhy;
      return nullptr;
    }
    movedAside = "The preference store " + file.string() + " was damaged (" + why +
                 "); moved it to " + moved.string() + " and started an empty store";
    Log(movedAside);
    result = OpenDatabase(file, &db, &why);
  }
  if (result != OpenResult::kOk) {
    ::close(fd);
    err = "cannot open the preference store " + file.string() + ": " + why;
    return nullptr;
  }
  std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(file, fd, db));
  if (!movedAside.empty()) {
    store->movedAside_ = movedAside;
    store->notice_ =
        "Your saved game could not be read, so a new game has started. The old file is kept as " +
        movedTo.filename().string() + ".";
  }
  if (!store->Prepare()) {
    err = "cannot prepare the preference store " + file.string() + ": " + sqlite3_errmsg(db);
    return nullptr;
  }
  return store;
}

SqlitePrefs::SqlitePrefs(fs::path file, int lockFd, sqlite3* db)
    : file_(std::move(file)), lockFd_(lockFd), db_(db) {}

SqlitePrefs::~SqlitePrefs() {
  {
    std::lock_guard lock(mutex_);
    // A transaction left open (its owner gone without ending it) is still the player's progress.
    if (!transaction_.empty()) SaveWithUnsaved(std::exchange(transaction_, {}));
    std::string why;
    if (!unsaved_.empty() && !Save(unsaved_, &why)) {
      Log(unsaved_.size(), " preference values could not be saved to ", file_.string(),
          " before closing and are lost (", why, ")");
    }
  }
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
  ::close(lockFd_);
}

bool SqlitePrefs::Prepare() {
  constexpr unsigned kFlags = SQLITE_PREPARE_PERSISTENT;
  return sqlite3_prepare_v3(db_, "SELECT type, ivalue, tvalue FROM prefs WHERE key = ?1", -1,
                            kFlags, &select_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs(key, type, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                            "ivalue = excluded.ivalue, tvalue = excluded.tvalue",
                            -1, kFlags, &upsert_, nullptr) == SQLITE_OK;
}

std::optional<SqlitePrefs::Value> SqlitePrefs::Read(std::string_view key) {
  for (const ValueMap* pending : {&transaction_, &unsaved_}) {
    if (pending->empty()) continue;
    auto it = pending->find(key);
    if (it != pending->end()) return it->second;
  }
  std::optional<Value> out;
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(select_, 0) == kIntType) {
      out.emplace(std::in_place_type<int32_t>, sqlite3_column_int(select_, 1));
    } else {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
      const int n = sqlite3_column_bytes(select_, 2);
      out.emplace(std::in_place_type<std::string>, t ? t : "", t ? n : 0);
    }
  }
  const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (!ok && !readFailing_) {
    Log("Cannot read the preference \"", key, "\" from ", file_.string(), ": ", ErrorText(db_));
  }
  readFailing_ = !ok;
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return out;
}

int SqlitePrefs::Write(std::string_view key, const Value& value) {
  sqlite3_stmt* s = upsert_;
  int rc = BindText(s, 1, key);
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kIntType);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 4);
  } else {
    const std::string& t = std::get<std::string>(value);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, kTextType);
    if (rc == SQLITE_OK) rc = sqlite3_bind_null(s, 3);
    if (rc == SQLITE_OK) rc = BindText(s, 4, t);
  }
  // Outside an explicit transaction this statement commits on its own before step returns.
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePrefs::Commit(const ValueMap& values) {
  if (values.size() == 1) return Write(values.begin()->first, values.begin()->second);
  int rc = Exec(db_, "BEGIN IMMEDIATE", nullptr);
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it)
    rc = Write(it->first, it->second);
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT", nullptr);
  // A failed step or commit may already have rolled the transaction back; if not, do it now.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", nullptr);
  return rc;
}

bool SqlitePrefs::Save(const ValueMap& values, std::string* why) {
  int rc = Commit(values);
  if (rc != SQLITE_OK && IsFull(db_, rc)) {
    // The journal only ever grows until a checkpoint, and the automatic one comes after a commit
    // that succeeded: on a full disk nothing would be saved again. Copy it into the database and
    // cut it to nothing, which gives its space back, then try again.
    const int ck =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (ck == SQLITE_OK) rc = Commit(values);
  }
  if (rc != SQLITE_OK) *why = ErrorText(db_);
  return rc == SQLITE_OK;
}

void SqlitePrefs::SaveWithUnsaved(ValueMap values) {
  if (!unsaved_.empty()) {
    values.merge(unsaved_);  // keeps the newer value of a key written again
    unsaved_.clear();
  }
  std::string why;
  if (Save(values, &why)) {
    if (writeFailing_) Log("Saving preferences to ", file_.string(), " works again");
    writeFailing_ = false;
    return;
  }
  if (!writeFailing_) {
    Log("Cannot save the preference", values.size() > 1 ? "s " : " ", "\"",
        values.begin()->first.substr(0, 80), "\"", values.size() > 1 ? " and others" : "", " to ",
        file_.string(), " (", why,
        "); keeping unsaved values in memory and retrying on every write");
  }
  writeFailing_ = true;
  if (!toldPlayer_) {
    toldPlayer_ = true;
    notice_ = "Your progress cannot be saved right now (" + why +
              "). Free some disk space; the game keeps trying.";
  }
  unsaved_ = std::move(values);
}

void SqlitePrefs::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  if (transactionDepth_ > 0) {
    transaction_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
  // The common case, a single write while saving works, commits on its own.
  if (unsaved_.empty() && Write(key, value) == SQLITE_OK) return;
  ValueMap one;
  one.emplace(std::string(key), std::move(value));
  SaveWithUnsaved(std::move(one));
}

void SqlitePrefs::BeginTransaction() {
  std::lock_guard lock(mutex_);
  ++transactionDepth_;
}

void SqlitePrefs::EndTransaction() {
  std::lock_guard lock(mutex_);
  if (transactionDepth_ == 0 || --transactionDepth_ > 0 || transaction_.empty()) return;
  SaveWithUnsaved(std::exchange(transaction_, {}));
}

std::string SqlitePrefs::TakeNotice() {
  std::lock_guard lock(mutex_);
  return std::exchange(notice_, {});
}

std::vector<SqlitePrefs::Entry> SqlitePrefs::Entries() {
  std::lock_guard lock(mutex_);
  ValueMap all;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, ivalue, tvalue FROM prefs", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      std::string key(k ? k : "", k ? sqlite3_column_bytes(st, 0) : 0);
      if (sqlite3_column_int(st, 1) == kIntType) {
        all.insert_or_assign(std::move(key),
                             Value(std::in_place_type<int32_t>, sqlite3_column_int(st, 2)));
      } else {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        all.insert_or_assign(std::move(key), Value(std::in_place_type<std::string>, t ? t : "",
                                                   t ? sqlite3_column_bytes(st, 3) : 0));
      }
    }
  }
  sqlite3_finalize(st);
  for (const ValueMap* pending : {&unsaved_, &transaction_})
    for (const auto& [key, value] : *pending) all.insert_or_assign(key, value);
  std::vector<Entry> out;
  for (const auto& [key, value] : all) {
    Entry e;
    e.key = key;
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      e.number = *i;
    } else {
      e.text = true;
      e.textValue = std::get<std::string>(value);
    }
    out.push_back(std::move(e));
  }
  return out;
}

size_t SqlitePrefs::unsavedCount() {
  std::lock_guard lock(mutex_);
  return unsaved_.size() + transaction_.size();
}

int32_t SqlitePrefs::GetInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  std::optional<Value> v = Read(key);
  const int32_t* i = v ? std::get_if<int32_t>(&*v) : nullptr;
  return i ? *i : 0;
}

std::string SqlitePrefs::GetString(std::string_view key) {
  std::lock_guard lock(mutex_);
  std::optional<Value> v = Read(key);
  std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? std::move(*s) : std::string();
}

bool SqlitePrefs::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return Read(key).has_value();
}

void SqlitePrefs::SetInt(std::string_view key, int32_t value) {
  Set(key, Value(std::in_place_type<int32_t>, value));
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::in_place_type<std::string>, value));
}

}  // namespace eng
