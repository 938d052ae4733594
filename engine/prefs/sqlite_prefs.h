// The preference store on disk: one SQLite database in WAL mode in the data directory, one row per
// key with its type, each write (or transaction of writes) committed before the call returns. A
// data directory belongs to one process at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/prefs/key_map.h"
#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefs final : public PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr const char* kLockFileName = "prefs.lock";

  // Opens or creates dataDir/prefs.sqlite3 (creating dataDir). A damaged file (not a database,
  // malformed, not ours) is moved aside to prefs.sqlite3.corrupt-<date>-<time>, which is logged
  // and kept in movedAside(), and an empty store takes its place. Any other failure (no space, no
  // inodes, an unreadable or odd journal, read-only) leaves the files as they are and returns
  // nullptr with *error set (error may be null), as does a directory that cannot be used or that
  // another process or store already holds ("another <owner> is already using <dir>").
  // `lockFileName` names the file beside the store that keeps a second process out.
  static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& dataDir, std::string* error,
                                           std::string_view owner = "program",
                                           std::string_view lockFileName = kLockFileName);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int32_t GetInt(std::string_view key) override;
  void SetInt(std::string_view key, int32_t value) override;
  std::string GetString(std::string_view key) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void BeginTransaction() override;
  void EndTransaction() override;
  std::string TakeNotice() override;

  const std::filesystem::path& FilePath() const { return file_; }
  // What Open did with a damaged file ("The preference store ... was moved to ..."); empty when
  // the store opened as it was. Programs that silence the log while opening show it themselves.
  const std::string& movedAside() const { return movedAside_; }
  // Values written whose save failed and is still being retried; 0 when everything is on disk.
  size_t unsavedCount();

  struct Entry {
    std::string key;
    bool text = false;
    int32_t number = 0;
    std::string textValue;
  };
  // Every value the store holds, by key (a recording starts with them).
  std::vector<Entry> Entries();

 private:
  using Value = std::variant<int32_t, std::string>;

  SqlitePrefs(std::filesystem::path file, int lockFd, sqlite3* db);
  bool Prepare();
  using ValueMap = std::map<std::string, Value, std::less<>>;

  std::optional<Value> Read(std::string_view key);
  void Set(std::string_view key, Value value);
  int Write(std::string_view key, const Value& value);
  // Commits the values as one transaction; on a full disk, checkpoints the journal away and tries
  // once more. False with *why.
  bool Save(const ValueMap& values, std::string* why);
  int Commit(const ValueMap& values);
  // Saves `values` together with every value still unsaved; keeps them all for later on failure.
  void SaveWithUnsaved(ValueMap values);

  std::filesystem::path file_;
  int lockFd_;
  sqlite3* db_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::mutex mutex_;
  // Values whose write failed (disk full, I/O error): reads see them, and every later write tries
  // to save them again, so a failing disk neither shows stale values nor loses new ones.
  ValueMap unsaved_;
  ValueMap transaction_;  // writes of the open transaction, saved when it ends
  // What the file holds, as far as it has been read or written (an absent key as nullopt): the
  // directory lock makes this store the file's only writer, so it never goes stale, and the
  // reads a frame makes (a deep mine's shafts each look at the coins) cost a lookup.
  PrefKeyMap<std::optional<Value>> known_;
  int transactionDepth_ = 0;
  bool writeFailing_ = false;
  bool readFailing_ = false;
  bool toldPlayer_ = false;
  std::string notice_;
  std::string movedAside_;
};

}  // namespace eng
