// The mine's order dependencies fail loudly: a debug build stops with the message, a release
// build logs it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/climb_view.h"
#include "mine/lift_view.h"
#include "mine/player_view.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

using namespace eng;

namespace {

// Wrongly ordered scene parts are built here and the reported text is checked. Each case pairs a
// builder with its message, and the fixture supplies the engine and game scope it runs in. With
// NDEBUG the build returns and the text is searched for in the recent log; otherwise it runs as a
// death test, which must end the child process with the message on stderr.
struct Case {
  const char* name;
  std::function<void()> build;  // a scene part built in the wrong order
  const char* message;
};

class OrderChecks : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { runner.engine().Clear(); }
  // The scope is built from the store, so the store comes first; destruction runs in reverse,
  // runner first.
  MemoryPrefs store;
  gstest::GameScope scope{store};
  GameRunner runner;
};

TEST_P(OrderChecks, WrongOrderIsReported) {
  const Case& c = GetParam();
#ifdef NDEBUG
  SetLogToStderr(false);
  BuildScope(c.build);
  SetLogToStderr(true);
  EXPECT_NE(RecentLog(5).find(c.message), std::string::npos) << RecentLog(5);
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The message is a regular expression here but plain text in the log search; letters and spaces
  // mean the same in both.
  EXPECT_DEATH(BuildScope(c.build), c.message);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Mine, OrderChecks,
    ::testing::Values(Case{"LiftWithoutLevel",
                           [] { CreateObject("Lift").AddComponent<LiftView>(); },
                           "woke before the level view"},
                      Case{"ClimbingBeforeTheBody",
                           [] {
                             GameObject& o = CreateObject("Miner");
                             ClimbView& climb = o.AddComponent<ClimbView>();
                             climb.playerView = &o.AddComponent<PlayerView>();
                           },
                           "ClimbView on Miner runs before its PlayerView"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
