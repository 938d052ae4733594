/*
 * Both checks only ask the file system about a path; neither opens nor creates the file.
 */
#include "app/sim/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/product.h"
#include "engine/prefs/sqlite_prefs.h"

namespace sim {

namespace fs = std::filesystem;

bool Writable(const fs::path& file) {
  std::error_code ec;
  // A directory can pass the access test as well, so it is ruled out first.
  if (fs::exists(file, ec)) return !fs::is_directory(file, ec) && access(file.c_str(), W_OK) == 0;
  fs::path dir = file.parent_path();
  // A bare name such as "report.json" has no parent part and means the current directory.
  if (dir.empty()) dir = ".";
  return fs::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

bool IsDataFile(const fs::path& file, const fs::path& dataDir) {
  struct stat target {};
  // stat follows links, so symbolic and hard links match by device and inode whatever they are
  // called.
  if (stat(file.c_str(), &target) == 0) {
    std::error_code ec;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
      struct stat st {};
      if (stat(it->path().c_str(), &st) == 0 && st.st_dev == target.st_dev &&
          st.st_ino == target.st_ino)
        return true;
    }
    return false;
  }
  // Not there yet: a name the store or the game would create in the data directory.
  std::error_code ec;
  const fs::path parent = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  if (ec || parent != fs::weakly_canonical(fs::absolute(dataDir, ec), ec)) return false;
  const std::string name = file.filename().string();
  // The prefix test also catches the store's name with a suffix, as SQLite's "-wal" and "-journal"
  // files have.
  return name.rfind(eng::SqlitePrefs::kFileName, 0) == 0 || name == app::kStoreLockFile ||
         name.ends_with(".log") || name.ends_with(".jsonl");
}

}  // namespace sim
