#include "engine/prefs/sqlite_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace eng::sqlite_file {
namespace fs = std::filesystem;
namespace {

bool PathPresent(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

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

}  // namespace eng::sqlite_file
