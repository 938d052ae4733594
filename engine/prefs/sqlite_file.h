// What the SQLite stores of the data directory share: opening a store and checking that it is a
// sound one of ours, telling a damaged file from a busy or full system, and moving a damaged file
// aside (with its journal) so an empty store can take its place and nothing is ever deleted.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::sqlite_file {

// How one store is opened: what differs between the stores.
struct StoreSpec {
  // What the log and the errors call it ("preference store").
  const char* name = "store";
  // How long to wait for another connection's lock on the file.
  int busyTimeoutMs = 1000;
  // Keep SQLite's file locks for the whole session: for a store whose program already holds the
  // data directory's lock, and so is the file's only user.
  bool exclusive = false;
  // Whether the file's tables are ours: SQLITE_OK, with *fresh when it holds none yet;
  // SQLITE_FORMAT with *why for a file that is not ours; or the error reading the schema gave.
  int (*checkSchema)(sqlite3* db, bool* fresh, std::string* why) = nullptr;
  // The statements that create the tables of a fresh store, run as one transaction.
  std::span<const char* const> tables;
};

struct Opened {
  sqlite3* db = nullptr;  // the open connection, or null with the error set
  // Where a damaged file went, and the line logged about it; empty when the file opened as it was.
  std::filesystem::path movedTo;
  std::string movedAside;
};

// Opens or creates the store at file in WAL mode: checked (quick_check and spec.checkSchema),
// its tables created when it is new. A damaged file (not a database, malformed, not ours, not a
// regular file) is moved aside, which is logged, and an empty store opened in its place; any
// other failure (no space, no inodes, an unreadable or odd journal, read-only) leaves the files as
// they are and gives no connection, with *error set.
Opened OpenStore(const std::filesystem::path& file, const StoreSpec& spec, std::string* error);

// Result codes that mean the file itself is damaged or not a store of ours. Everything else (a
// journal that cannot be created or opened, a read error, no space, no inodes) is the
// environment's, and the file stays where it is.
bool IsDamage(int resultCode);

// Renames the file and its journal siblings (-wal, -shm, -journal) to one unused
// "<name>.corrupt-<local date>-<time>[-n]" family. Returns the new name of the main file, or empty
// with *why.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string* why);

// SQLite's message for the connection's last error, with the operating system's reason when there
// is one.
std::string ErrorText(sqlite3* db);

// Runs sql and gives the first column of every row, joined by '\n' (empty when there is none);
// on failure the result code, with *why.
int Query(sqlite3* db, const char* sql, std::string* out, std::string* why);

// Runs sql; on failure the result code, with *why (why may be null).
int Exec(sqlite3* db, const char* sql, std::string* why);

// Binds text by pointer and length: a view made from nothing has no data pointer, which SQLite
// would bind as NULL, and a negative length would make it read up to a NUL.
int BindText(sqlite3_stmt* st, int index, std::string_view s);

}  // namespace eng::sqlite_file
