// The game as a program: a run with bad options or nowhere to show a window ends with status 2
// and one line, and leaves no data directory behind; --help and --version answer; a short
// offscreen run opens the player's data only then.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/program.h"

namespace fs = std::filesystem;

namespace {

class GameCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/goldshaft-game-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  gstest::Outcome Game(std::vector<std::string> args,
                       std::map<std::string, std::optional<std::string>> env = {}) {
    // Mesa's driver leaks a little per GL context and is unloaded by the time the leak checker of
    // a sanitizer build looks, so its leaks cannot be told from ours by name: the game program is
    // run without the leak check (the in-process render tests keep it, with the driver loaded).
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    return gstest::RunProgram(gstest::BuiltProgram("goldshaft"), std::move(args), dir_, env);
  }
  fs::path dir_;
};

// Drawn offscreen by Mesa (Game() leaves the leak check out of the game program, see there).
const std::map<std::string, std::optional<std::string>> kOffscreen = {
    {"SDL_VIDEODRIVER", "offscreen"}};
const std::map<std::string, std::optional<std::string>> kNoDisplay = {
    {"DISPLAY", std::nullopt},
    {"WAYLAND_DISPLAY", std::nullopt},
    {"SDL_VIDEODRIVER", std::nullopt}};

TEST_F(GameCli, RefusedRunsSayWhyOnOneLineAndTouchNothing) {
  const fs::path data = dir_ / "data";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"no display", {}, "no display"},
      {"a wait that never ends",
       {"--screenshot", (dir_ / "s.png").string(), "--after", "nan"},
       "--after"},
      {"an endless wait", {"--screenshot", (dir_ / "s.png").string(), "--after", "inf"}, "--after"},
      {"an option where the file name belongs", {"--screenshot", "--no-audio"}, "--screenshot"},
      {"an empty data directory", {"--data-dir", ""}, "--data-dir"},
      {"an option where the directory belongs", {"--data-dir", "--stats"}, "--data-dir"},
      {"an unknown option", {"--fast"}, "--fast"},
      {"a script that is a directory", {"--script", dir_.string()}, "directory"},
      {"a preference the game cannot keep", {"--pref", "shaftIndex=2147483647"}, "shaftIndex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (std::string(c.what) != "an empty data directory" &&
        std::string(c.what) != "an option where the directory belongs")
      args.insert(args.begin(), {"--data-dir", data.string()});
    gstest::Outcome r = Game(args, kNoDisplay);
    EXPECT_EQ(r.status, 2) << r.err;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data));
    EXPECT_FALSE(fs::exists("--no-audio"));
  }
}

TEST_F(GameCli, HelpListsEveryOptionAndVersionSaysWhichBuild) {
  gstest::Outcome r = Game({"--help"}, kNoDisplay);
  EXPECT_EQ(r.status, 0);
  for (const char* o : {"--data-dir", "--fps", "--ads", "--record", "--script", "--pref",
                        "--screenshot", "--after", "--size", "--frames", "--no-audio", "--no-vsync",
                        "--no-msaa", "--msaa", "--stats", "--help", "--version"})
    EXPECT_NE(r.out.find(std::string("  ") + o), std::string::npos) << o;
  r = Game({"--version"}, kNoDisplay);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("goldshaft ") + GS_VERSION + "\n");
}

TEST_F(GameCli, AnOffscreenRunOpensThePlayersData) {
  const fs::path data = dir_ / "data";
  gstest::Outcome r =
      Game({"--data-dir", data.string(), "--frames", "3", "--no-audio", "--no-msaa"}, kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(data / "goldshaft.log"));
}

// --pref and a script's pref lines reach the store before the scene loads, as in the simulator.
TEST_F(GameCli, PreferencesGivenOnTheCommandLineAreStored) {
  const fs::path data = dir_ / "data";
  const fs::path script = dir_ / "deeper.script";
  { std::ofstream(script) << "0 pref WorkerAbility1 3\n1 stick 0 -1\n"; }
  gstest::Outcome r = Game({"--data-dir", data.string(), "--pref", "shaftIndex=2", "--script",
                            script.string(), "--frames", "3", "--no-audio", "--no-msaa"},
                           kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path report = dir_ / "report.json";
  r = gstest::RunProgram(
      gstest::BuiltProgram("goldshaft-sim"),
      {"--data-dir", data.string(), "--seconds", "0", "--report", report.string()}, dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(gstest::Slurp(report));
  EXPECT_EQ(j["stored"]["atStart"]["shaftIndex"], 2);
  EXPECT_EQ(j["stored"]["atStart"]["workerLevels"][1], 3);
}

// What the menu's game records, the simulator replays: the same number of frames from the same
// start.
TEST_F(GameCli, ARecordingOfTheGameReplaysInTheSimulator) {
  const fs::path data = dir_ / "data";
  const fs::path recording = dir_ / "played.script";
  gstest::Outcome r = Game({"--data-dir", data.string(), "--record", recording.string(), "--frames",
                            "40", "--no-audio", "--no-msaa"},
                           kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = gstest::Slurp(recording);
  EXPECT_NE(script.find("0 seed "), std::string::npos) << script;
  EXPECT_NE(script.find(" frames "), std::string::npos) << script;
  const fs::path report = dir_ / "report.json";
  r = gstest::RunProgram(gstest::BuiltProgram("goldshaft-sim"),
                         {"--data-dir", (dir_ / "replay").string(), "--script", recording.string(),
                          "--report", report.string()},
                         dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(gstest::Slurp(report).find("\"frames\": 40,"), std::string::npos);

  // The store is never the recording's file.
  r = Game({"--data-dir", data.string(), "--record", (data / "prefs.sqlite3").string()},
           kNoDisplay);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("recording"), std::string::npos) << r.err;
}

// A damaged saved game is set aside: the game's own log says so, although the store said it
// before the log file was open.
TEST_F(GameCli, ADamagedStoreSetAsideIsInTheGamesLog) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.sqlite3") << std::string(3000, '#');
  gstest::Outcome r =
      Game({"--data-dir", data.string(), "--frames", "3", "--no-audio", "--no-msaa"}, kOffscreen);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = gstest::Slurp(data / "goldshaft.log");
  EXPECT_NE(log.find("prefs.sqlite3.corrupt-"), std::string::npos) << log;
}

// Mesa draws these runs on the CPU: multisampling stays off unless asked for, and the log says
// which it chose; asked for, it draws multisampled (a screenshot reads the resolved frame).
TEST_F(GameCli, MultisamplingIsOffUnderASoftwareRasteriserUnlessAsked) {
  const std::string off = "multisampling: off under the software rasteriser";
  for (bool asked : {false, true}) {
    const fs::path data = dir_ / (asked ? "asked" : "default");
    const fs::path shot = dir_ / (asked ? "asked.png" : "default.png");
    std::vector<std::string> args = {"--data-dir",  data.string(), "--no-audio", "--screenshot",
                                     shot.string(), "--size",      "64x96"};
    if (asked) args.push_back("--msaa");
    gstest::Outcome r = Game(args, kOffscreen);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(shot)) << asked;
    const std::string log = gstest::Slurp(data / "goldshaft.log");
    EXPECT_EQ(log.find(off) != std::string::npos, !asked) << log;
    EXPECT_EQ(log.find("GL error"), std::string::npos) << log;
  }
}

}  // namespace
