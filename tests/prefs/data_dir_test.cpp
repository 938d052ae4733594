// Data directory resolution from --data-dir, XDG_DATA_HOME and HOME.
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace eng {
namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirTest, OverrideThenAbsoluteXdgThenHome) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* want;
  } cases[] = {
      {"custom/dir", "/xdg", "custom/dir"},
      {"", "/xdg/data", "/xdg/data/goldshaft"},
      {"", "relative/data", "/home/player/.local/share/goldshaft"},
      {"", "", "/home/player/.local/share/goldshaft"},
      {"", nullptr, "/home/player/.local/share/goldshaft"},
  };
  EnvVar home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(ResolveDataDir(c.overrideDir), std::filesystem::path(c.want));
  }
}

}  // namespace
}  // namespace eng
