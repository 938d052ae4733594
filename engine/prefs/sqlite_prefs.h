// The preference store on disk: one SQLite database in WAL mode in the data directory, one row per
// key with its type, each write committed before the call returns. A data directory belongs to one
// process at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefs final : public PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr const char* kLockFileName = "prefs.lock";

  // Opens or creates dataDir/prefs.sqlite3 (creating dataDir). A damaged or unreadable file is
  // moved aside to prefs.sqlite3.corrupt-<date>-<time> and an empty store takes its place. Returns
  // nullptr with *error set (error may be null) when the directory cannot be used or another
  // process or store already holds it ("another <owner> is already using <dir>").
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

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<int32_t, std::string>;

  SqlitePrefs(std::filesystem::path file, int lockFd, sqlite3* db);
  bool Prepare();
  std::optional<Value> Read(std::string_view key);
  void Set(std::string_view key, Value value);
  bool Write(std::string_view key, const Value& value, std::string* why);
  bool FlushUnsaved();

  std::filesystem::path file_;
  int lockFd_;
  sqlite3* db_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::mutex mutex_;
  // Values whose write failed (disk full, I/O error): reads see them, and every later write tries
  // to save them again, so a failing disk neither shows stale values nor loses new ones.
  std::map<std::string, Value, std::less<>> unsaved_;
  bool writeFailing_ = false;
  bool readFailing_ = false;
};

}  // namespace eng
