// Data directory resolution from the command line and the XDG environment.
#include "engine/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {
namespace {

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // No $HOME (some service managers clear it): ask the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& overrideDir, const std::string& appFolder) {
  if (!overrideDir.empty()) return overrideDir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) {
    std::filesystem::path p(xdg);
    if (p.is_absolute()) return p / appFolder;
  }
  std::filesystem::path home = HomeDir();
  if (home.empty()) return {};
  return home / ".local" / "share" / appFolder;
}

}  // namespace eng
