// Data directory resolution from --data-dir, XDG_DATA_HOME and HOME.
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/env_scope.h"

namespace eng {
namespace {

// Feeds ResolveDataDir a table of override and XDG_DATA_HOME values under a fixed HOME. A
// non-empty override wins as given, without the name appended, and a relative or empty
// XDG_DATA_HOME falls back to HOME.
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
  EnvScope home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)"));
    // A null xdg becomes nullopt, so the unset row stays distinct from the empty one.
    EnvScope xdg("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    EXPECT_EQ(ResolveDataDir(c.overrideDir, "goldshaft"), std::filesystem::path(c.want));
  }
}

}  // namespace
}  // namespace eng
