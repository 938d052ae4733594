// Level and environment counters.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/controller.h"
#include "core/game_controller.h"
#include "core/level_controller.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/analytics_sdk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

using eng::Prefs;

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject& o = eng::CreateObject("controllers");
    Controller& c = o.AddComponent<Controller>();
    level = &o.AddComponent<LevelController>();
    env = &o.AddComponent<EnvironmentController>();
    c.levelController = level;
    c.environmentController = env;
    game = &o.AddComponent<GameController>();
    c.gameController = game;
  }
  eng::MemoryPrefs store;
  gstest::GameScope scope{store};
  eng::HeadlessRunner runner;
  LevelController* level = nullptr;
  EnvironmentController* env = nullptr;
  GameController* game = nullptr;
};

TEST_F(LevelTest, IncreaseLevelAdvancesCountersAndEnvironment) {
  EXPECT_EQ(LevelController::GetCurrentLevelIndex(), 0);
  level->IncreaseLevel();  // fresh install: environment key absent, so it advances to 1
  EXPECT_EQ(Prefs::GetInt(Keys::Level), 1);
  EXPECT_EQ(Prefs::GetInt(Keys::Environment), 1);
  EXPECT_EQ(Prefs::GetInt(Keys::PrefabLevelIndex), 1);
  for (int i = 0; i < 3; ++i) level->IncreaseLevel();  // levels 2..4: no advance
  EXPECT_EQ(Prefs::GetInt(Keys::Environment), 1);
  EXPECT_EQ(Prefs::GetInt(Keys::PrefabLevelIndex), 4);
  level->IncreaseLevel();  // level 5: multiple of 5
  EXPECT_EQ(Prefs::GetInt(Keys::Environment), 2);
  EXPECT_EQ(Prefs::GetInt(Keys::PrefabLevelIndex), 1);  // maxLevel 4 wraps
  Prefs::SetInt(Keys::Environment, 3);
  env->Increase();
  EXPECT_EQ(Prefs::GetInt(Keys::Environment), 1);
}

TEST_F(LevelTest, FirstControllerIsTheLocator) {
  Controller* first = Controller::self.get();
  ASSERT_NE(first, nullptr);
  eng::CreateObject("second").AddComponent<Controller>();
  EXPECT_EQ(Controller::self.get(), first);
}

// The finish report carries the seconds played on the engine's real-time clock, so a headless
// run reports the same figure every time; a pause (time scale 0) still counts.
TEST_F(LevelTest, FinishReportsTheSecondsPlayedOnTheEngineClock) {
  runner.Run(3.0);  // before play: not counted
  game->DoPlay();
  runner.Run(10.0);
  eng::Time::SetTimeScale(0.0f);
  runner.Step(150);  // 2.5 s paused
  eng::Time::SetTimeScale(1.0f);
  eng::MemoryAnalyticsSdk events;
  eng::AnalyticsSdk::Install(&events);
  game->DoGameOver(true, false);
  eng::AnalyticsSdk::Install(nullptr);
  ASSERT_FALSE(events.sent().empty());
  const eng::MemoryAnalyticsSdk::Event& finish = events.sent().back();
  EXPECT_EQ(finish.name, "level_finish");
  const eng::EventValue* seconds = finish.params.Find("time");
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(*seconds, eng::EventValue(int32_t{12}));
  EXPECT_EQ(*finish.params.Find("result"), eng::EventValue(std::string("win")));
}
