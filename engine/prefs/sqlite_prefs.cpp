// The SQLite preference store: opening with the single-owner lock and damage recovery, and the
// typed row reads and writes.
#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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

using sqlite_file::BindText;
using sqlite_file::ErrorText;
using sqlite_file::Exec;

std::string ErrnoText(int e) { return std::generic_category().message(e); }

// A write refused for want of space: the disk, the user's quota, or the file size limit.
bool IsFull(sqlite3* db, int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return true;
  if ((rc & 0xff) != SQLITE_IOERR) return false;
  const int e = sqlite3_system_errno(db);
  return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

int CheckSchema(sqlite3* db, bool* fresh, std::string* why) {
  std::string schema;
  int rc = sqlite_file::Query(
      db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &schema, why);
  if (rc != SQLITE_OK) return rc;
  if (schema.empty()) {
    std::string count;
    if ((rc = sqlite_file::Query(db, "SELECT count(*) FROM sqlite_schema", &count, why)) !=
        SQLITE_OK)
      return rc;
    if (count != "0") {
      *why = "it is a database without a preference table";
      return SQLITE_FORMAT;
    }
    *fresh = true;
  } else if (schema != kTableSql) {
    *why = "its preference table has an unknown layout";
    return SQLITE_FORMAT;
  }
  return SQLITE_OK;
}

// The directory lock already makes this process the file's only user, so SQLite may keep its
// file locks for the whole session; only a foreign tool (a sqlite3 shell) could hold the file:
// wait a moment for it, not forever.
constexpr const char* kTables[] = {kTableSql};
constexpr sqlite_file::StoreSpec kSpec = {.name = "preference store",
                                          .busyTimeoutMs = 1000,
                                          .exclusive = true,
                                          .checkSchema = CheckSchema,
                                          .tables = kTables};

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
  sqlite_file::Opened opened = sqlite_file::OpenStore(file, kSpec, &err);
  if (!opened.db) {
    ::close(fd);
    return nullptr;
  }
  sqlite3* db = opened.db;
  std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(file, fd, db));
  if (!opened.movedAside.empty()) {
    store->movedAside_ = std::move(opened.movedAside);
    store->notice_ =
        "Your saved game could not be read, so a new game has started. The old file is kept as " +
        opened.movedTo.filename().string() + ".";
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
  if (auto it = known_.find(key); it != known_.end()) return it->second;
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
  if (ok) known_.emplace(std::string(key), out);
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
    for (auto& [key, value] : values) known_.insert_or_assign(key, std::move(value));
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
  if (unsaved_.empty() && Write(key, value) == SQLITE_OK) {
    known_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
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
