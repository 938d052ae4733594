#include "engine/prefs/sqlite_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/log.h"

namespace eng::sqlite_file {
namespace fs = std::filesystem;
namespace {

enum class Result { kOk, kDamaged, kFailed };

bool PathPresent(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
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

// Opens the database and checks that it is a sound store of ours, creating the tables in a new
// one.
Result OpenDatabase(const fs::path& file, const StoreSpec& spec, sqlite3** out, std::string* why) {
  *out = nullptr;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  const bool present = fs::exists(status);
  if (present && !fs::is_regular_file(status)) {
    *why = "it is not a regular file";
    return Result::kDamaged;
  }
  sqlite3* db = nullptr;
  auto fail = [&](int rc) {
    sqlite3_close_v2(db);
    return present && IsDamage(rc) ? Result::kDamaged : Result::kFailed;
  };
  if (OddSibling(file, why)) return fail(SQLITE_CANTOPEN);
  // The store's own mutex serialises this connection.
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
  sqlite3_busy_timeout(db, spec.busyTimeoutMs);
  // With the file to itself, SQLite may keep its file locks for the whole session: no lock calls
  // per transaction and a WAL index in memory, which halves the cost of a write and quarters that
  // of a read.
  if (spec.exclusive && (rc = Exec(db, "PRAGMA locking_mode = EXCLUSIVE", why)) != SQLITE_OK)
    return fail(rc);

  std::string text;
  if ((rc = Query(db, "PRAGMA quick_check", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "ok") {
    *why = "integrity check failed: " + text;
    return fail(SQLITE_CORRUPT);
  }
  bool fresh = false;
  if ((rc = spec.checkSchema(db, &fresh, why)) != SQLITE_OK) return fail(rc);

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if ((rc = Query(db, "PRAGMA journal_mode = WAL", &text, why)) != SQLITE_OK) return fail(rc);
  if (text != "wal") {
    *why = "the file refuses the WAL journal (journal mode " + text + ")";
    return fail(SQLITE_OK);
  }
  // A commit is in the WAL through write() before the call returns, so it survives the death of
  // the process (the OS keeps the page cache); only a power cut or OS crash may roll back the last
  // commits, and the file stays consistent even then. FULL would fsync every write: milliseconds
  // per change instead of microseconds.
  if ((rc = Exec(db, "PRAGMA synchronous = NORMAL", why)) != SQLITE_OK) return fail(rc);
  if (fresh) {
    std::string create = "BEGIN IMMEDIATE; ";
    for (const char* table : spec.tables) create = create + table + "; ";
    create += "COMMIT";
    if ((rc = Exec(db, create.c_str(), why)) != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", nullptr);
      return fail(rc);
    }
  }
  *out = db;
  return Result::kOk;
}

}  // namespace

Opened OpenStore(const fs::path& file, const StoreSpec& spec, std::string* error) {
  Opened opened;
  std::string why;
  Result result = OpenDatabase(file, spec, &opened.db, &why);
  if (result == Result::kDamaged) {
    std::string moveWhy;
    opened.movedTo = MoveAside(file, &moveWhy);
    if (opened.movedTo.empty()) {
      *error = std::string("the ") + spec.name + " " + file.string() + " is unreadable (" + why +
               ") and could not be moved aside: " + moveWhy;
      return {};
    }
    opened.movedAside = std::string("The ") + spec.name + " " + file.string() + " was damaged (" +
                        why + "); moved it to " + opened.movedTo.string() +
                        " and started an empty store";
    Log(opened.movedAside);
    result = OpenDatabase(file, spec, &opened.db, &why);
  }
  if (result != Result::kOk) {
    *error = std::string("cannot open the ") + spec.name + " " + file.string() + ": " + why;
    return {};
  }
  return opened;
}

bool IsDamage(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

fs::path MoveAside(const fs::path& file, std::string* why) {
  static constexpr const char* kSiblings[] = {"", "-wal", "-shm", "-journal"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string from = file.string();
  const std::string base = from + ".corrupt-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    const std::string to = n == 0 ? base : base + "-" + std::to_string(n);
    bool taken = false;
    for (const char* s : kSiblings) taken = taken || PathPresent(to + s);
    if (taken) continue;
    for (const char* s : kSiblings) {
      if (!PathPresent(from + s)) continue;
      if (std::rename((from + s).c_str(), (to + s).c_str()) != 0) {
        *why = "cannot rename " + from + s + ": " + std::generic_category().message(errno);
        return {};
      }
    }
    return to;
  }
  *why = "every name for the moved file is taken";
  return {};
}

std::string ErrorText(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int e = sqlite3_system_errno(db);
  if (e != 0 && (sqlite3_errcode(db) & 0xff) != SQLITE_OK)
    text += " (" + std::generic_category().message(e) + ")";
  return text;
}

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
  if (rc != SQLITE_OK) *why = ErrorText(db);
  sqlite3_finalize(st);
  return rc;
}

int Exec(sqlite3* db, const char* sql, std::string* why) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && why) *why = ErrorText(db);
  return rc;
}

int BindText(sqlite3_stmt* st, int index, std::string_view s) {
  if (s.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
  return sqlite3_bind_text(st, index, s.data() ? s.data() : "", static_cast<int>(s.size()),
                           SQLITE_STATIC);
}

}  // namespace eng::sqlite_file
