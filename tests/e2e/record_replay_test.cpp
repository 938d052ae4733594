// A session recorded as it is played (stored values, frames of changing length, the joystick, a
// tap, a key) replays from its file to the same report, as `goldshaft-sim --script` plays it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim/play.h"
#include "app/sim/recorder.h"
#include "app/sim/screen_buttons.h"
#include "app/sim/session.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Store(eng::PrefStore& store, const std::vector<sim::PrefValue>& values) {
  for (const sim::PrefValue& v : values) {
    if (v.text) {
      store.SetString(v.key, v.textValue);
    } else {
      store.SetInt(v.key, v.number);
    }
  }
}

std::vector<sim::Command> Parse(const std::string& text) {
  std::vector<sim::Command> out;
  std::string error;
  EXPECT_TRUE(sim::ParseScript(text, out, error)) << error;
  return out;
}

TEST(RecordReplay, ARecordedSessionReplaysToTheSameReport) {
  char tmpl[] = "/tmp/goldshaft-record-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path file = dir / "played.script";
  // The session as a player gave it: the first load, with a shaft bought from the shaft's board
  // on the way down (and the stick taken up again), a key; frames that slow down and speed up.
  const std::vector<sim::PrefValue> stored = {{"VIRTUAL_CURRENCY", false, 5, ""},
                                              {"Marker", true, 0, "a \"quoted\"\nvalue #1"}};
  const std::string frames =
      "0 frames 0.016666668 300\n5 frames 0.02 200\n9 frames 0.0125 400\n"
      "14 frames 0.033333335 150\n19 frames 0.016666668 90\n";
  const std::string firstLoad = Slurp(fs::path(GS_SOURCE_DIR) / "app/sim/first_load.script");
  auto setupFor = [&](const std::string& extra) {
    sim::PlaySetup setup;
    setup.seed = 42;
    setup.toTheEnd = true;
    setup.commands = Parse(firstLoad + frames + extra);
    return setup;
  };
  sim::ScreenButton newShaft;
  {
    eng::MemoryPrefs store;
    gstest::GameScope scope(store);
    Store(store, stored);
    sim::PlaySetup look = setupFor("");
    look.toTheEnd = false;
    look.seconds = 2.95;
    const sim::Report before = sim::Play(look);
    const sim::ScreenButton* b = sim::FindButton(before.buttons, "NEW SHAFT");
    ASSERT_TRUE(b) << "the shaft's board is on the screen on the way down";
    newShaft = *b;
  }
  std::ostringstream extra;
  extra << "3 tap " << newShaft.center.x << " " << newShaft.center.y << "\n3.05 stick 1 0\n"
        << "4 key k\n";
  sim::Report original;
  {
    eng::MemoryPrefs store;
    gstest::GameScope scope(store);
    Store(store, stored);
    sim::Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file.string(), &error)) << error;
    recorder.Start(42, 540, 960, stored);
    sim::PlaySetup setup = setupFor(extra.str());
    setup.onPointer = [&](const eng::Vec2& p, bool down) { recorder.Pointer(p, down); };
    setup.beforeFrame = [&](sim::Session& s, float dt) { recorder.BeforeFrame(s.seconds(), dt); };
    original = sim::Play(setup);
    ASSERT_TRUE(recorder.Finish());
  }
  ASSERT_GT(original.coinsEarned, 0) << "the session should sell a load";
  ASSERT_EQ(original.shaftIndex, 1) << "the session should buy a shaft";

  sim::Report replayed;
  {
    eng::MemoryPrefs store;
    gstest::GameScope scope(store);
    sim::PlaySetup setup;
    const std::vector<sim::PrefValue> prefs =
        sim::TakeScript(Parse(Slurp(file)), sim::Options{}, setup);
    EXPECT_EQ(setup.seed, 42u);
    EXPECT_TRUE(setup.toTheEnd);
    Store(store, prefs);
    EXPECT_EQ(store.GetString("Marker"), stored[1].textValue);
    replayed = sim::Play(setup);
  }
  EXPECT_EQ(replayed.frames, original.frames);
  EXPECT_DOUBLE_EQ(replayed.seconds, original.seconds);
  EXPECT_EQ(replayed.coins, original.coins);
  EXPECT_EQ(replayed.coinsEarned, original.coinsEarned);
  EXPECT_EQ(replayed.unsoldGold, original.unsoldGold);
  EXPECT_EQ(replayed.shaftIndex, original.shaftIndex);
  EXPECT_EQ(replayed.shafts, original.shafts);
  EXPECT_EQ(replayed.workers, original.workers);
  EXPECT_EQ(replayed.boxes, original.boxes);
  EXPECT_EQ(replayed.liftValue, original.liftValue);
  EXPECT_EQ(replayed.liftTrips, original.liftTrips);
  EXPECT_EQ(replayed.location, original.location);
  EXPECT_EQ(replayed.playerShaft, original.playerShaft);
  EXPECT_EQ(replayed.bagValue, original.bagValue);
  EXPECT_EQ(replayed.tutorialCycle, original.tutorialCycle);
  EXPECT_EQ(replayed.popup, original.popup);
  // The stick comes back to four decimals, so the miner may stand a hair apart.
  for (int a = 0; a < 3; ++a)
    EXPECT_NEAR(replayed.playerPosition[a], original.playerPosition[a], 0.05f) << a;
  fs::remove_all(dir);
}

// A hitch in the game (a frame of 0.6 s on a loaded machine) is stepped as the longest frame the
// engine takes, and recorded as that: the recording still replays.
TEST(RecordReplay, AHitchIsRecordedAsTheFrameTheEngineStepped) {
  char tmpl[] = "/tmp/goldshaft-record-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path file = fs::path(tmpl) / "hitch.script";
  eng::MemoryPrefs store;
  gstest::GameScope scope(store);
  sim::Recorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(file.string(), &error)) << error;
  recorder.Start(7, 540, 960, {});
  recorder.BeforeFrame(0.0, 0.016f);
  recorder.BeforeFrame(0.016, 0.6f);
  recorder.BeforeFrame(0.016 + eng::Engine::kLongestFrame, 0.016f);
  ASSERT_TRUE(recorder.Finish());
  std::vector<double> lengths;
  for (const sim::Command& c : Parse(Slurp(file)))
    if (c.kind == sim::CommandKind::Frames) lengths.push_back(c.frameSeconds);
  EXPECT_EQ(lengths, (std::vector<double>{0.016f, eng::Engine::kLongestFrame, 0.016f}));
  fs::remove_all(tmpl);
}

}  // namespace
