// The autopilot plays scene 0 as a player does: the same seed plays the same game, ten minutes of
// it sell loads and buy shafts, workers and gear, and what it did is only input, since a recording
// of it replays to the same mine without it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/play.h"
#include "app/sim/recorder.h"
#include "app/sim/session.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

namespace {

namespace fs = std::filesystem;

sim::Report Autopiloted(uint64_t seed, double seconds,
                        const std::function<void(sim::PlaySetup&)>& more = {}) {
  eng::MemoryPrefs store;
  gstest::GameScope scope(store);
  sim::PlaySetup setup;
  setup.seed = seed;
  setup.seconds = seconds;
  setup.autopilot = true;
  if (more) more(setup);
  return sim::Play(setup);
}

int Level(const std::string& item) {
  return std::atoi(item.c_str() + item.find_first_of("0123456789"));
}

TEST(Autopilot, TheSameSeedPlaysTheSameGame) {
  const sim::Report a = Autopiloted(5, 180), b = Autopiloted(5, 180);
  EXPECT_EQ(a.coins, b.coins);
  EXPECT_EQ(a.coinsEarned, b.coinsEarned);
  EXPECT_EQ(a.shafts, b.shafts);
  EXPECT_EQ(a.workerLevels, b.workerLevels);
  EXPECT_EQ(a.liftTrips, b.liftTrips);
  EXPECT_EQ(a.playerPosition, b.playerPosition);
  ASSERT_EQ(a.timeline.size(), 3u);
  for (size_t i = 0; i < a.timeline.size(); ++i)
    EXPECT_EQ(a.timeline[i].coinsEarned, b.timeline[i].coinsEarned) << i;
}

TEST(Autopilot, TenMinutesSellAndBuyShaftsWorkersAndGear) {
  const sim::Report r = Autopiloted(1, 600);
  EXPECT_GE(r.liftTrips, 20);
  EXPECT_GT(r.coinsEarned, 5000);
  EXPECT_GE(r.shafts, 3);
  EXPECT_GE(*std::max_element(r.workerLevels.begin(), r.workerLevels.end()), 2);
  EXPECT_GE(Level(r.axe), 2);
  EXPECT_GE(Level(r.bag), 2);
  ASSERT_EQ(r.timeline.size(), 10u);
  for (size_t i = 1; i < r.timeline.size(); ++i)
    EXPECT_GE(r.timeline[i].coinsEarned, r.timeline[i - 1].coinsEarned) << i;
  // Never stuck: something is sold every two minutes (a lift left full at its shaft sold nothing
  // for the rest of the game).
  for (size_t i = 2; i < r.timeline.size(); ++i)
    EXPECT_GT(r.timeline[i].coinsEarned, r.timeline[i - 2].coinsEarned) << "minute " << i + 1;
  EXPECT_EQ(r.storedAtEnd.shaftIndex + 1, r.shafts);
}

TEST(Autopilot, ARecordingOfItReplaysWithoutIt) {
  char tmpl[] = "/tmp/goldshaft-autopilot-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path file = fs::path(tmpl) / "autopilot.script";
  sim::Recorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(file.string(), &error)) << error;
  recorder.Start(3, 540, 960, {});
  const sim::Report played = Autopiloted(3, 150, [&](sim::PlaySetup& s) {
    s.onPointer = [&](const eng::Vec2& p, bool down) { recorder.Pointer(p, down); };
    s.beforeFrame = [&](sim::Session& session, float dt) {
      recorder.BeforeFrame(session.seconds(), dt);
    };
  });
  ASSERT_TRUE(recorder.Finish());
  ASSERT_GE(played.shafts, 2) << "the autopilot bought nothing to replay";

  eng::MemoryPrefs store;
  gstest::GameScope scope(store);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<sim::Command> commands;
  ASSERT_TRUE(sim::ParseScript(text.str(), commands, error)) << error;
  sim::PlaySetup setup;
  sim::TakeScript(std::move(commands), sim::Options{}, setup);
  const sim::Report replayed = sim::Play(setup);
  EXPECT_EQ(replayed.frames, played.frames);
  EXPECT_EQ(replayed.coins, played.coins);
  EXPECT_EQ(replayed.shafts, played.shafts);
  EXPECT_EQ(replayed.workerLevels, played.workerLevels);
  EXPECT_EQ(replayed.axe, played.axe);
  EXPECT_EQ(replayed.bag, played.bag);
  EXPECT_EQ(replayed.lift, played.lift);
  fs::remove_all(tmpl);
}

}  // namespace
