// The simulator as a program: bad input of every kind ends it with exit status 2 and one line on
// stderr before anything reaches the store; a good run writes the report and applies --pref.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/tuning.h"
#include "engine/prefs/sqlite_prefs.h"
#include "tests/support/program.h"

namespace fs = std::filesystem;

namespace {

// Runs the built simulator as a child process and judges it by its exit status, its output, the
// JSON report and the store it leaves behind. Each test works in its own temporary directory, and
// most runs go through Sim; a run that needs a shell redirection or a file size limit is started
// by hand. A test opens the store only while the program is not running, to seed it before or to
// read it after. Status 2 means refused input, 1 a run whose results could not be written, and 0
// success.
fs::path SimProgram() { return gstest::BuiltProgram("goldshaft-sim"); }

using gstest::Outcome;
using gstest::Slurp;

class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/goldshaft-sim-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // A program that was not built fails here with its path, not later as an odd exit status.
    ASSERT_TRUE(fs::exists(SimProgram())) << SimProgram();
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Sim(std::vector<std::string> args) {
    return gstest::RunProgram(SimProgram(), std::move(args), dir_);
  }
  // A store in `data` holding one coin value, closed again.
  void SeedStore(const fs::path& data, int coins) {
    std::string why;
    // The handle is released on return, so the program finds the store closed.
    auto s = eng::SqlitePrefs::Open(data, &why);
    ASSERT_TRUE(s) << why;
    s->SetInt("VIRTUAL_CURRENCY", coins);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out. It creates no directories.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(SimCli, BadInputExitsWithOneLineAndLeavesTheStoreAlone) {
  const fs::path data = dir_ / "data";
  SeedStore(data, 77);
  const std::string script = Write("bad.script", "0 stick 1 0\n# fine so far\n2 dance\n").string();
  // No directory can be made below a plain file.
  const std::string blocked = Write("afile", "x").string() + "/data";  // under a plain file
  const std::string storeLink = (dir_ / "innocent.json").string();
  // The link's own name gives no hint of the store, so comparing the paths as text would not catch
  // this case.
  fs::create_symlink(data / "prefs.sqlite3", storeLink);
  // The script holds raw control bytes, and the error message must not pass them on to the
  // terminal.
  const std::string controls = Write("controls.script", "0 \x1b[2Jstick\x07 1 0\n").string();
  const std::string storeBefore = Slurp(data / "prefs.sqlite3");
  // `what` labels the case in failures, and `mentions` is the text its error line must contain.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* mentions;
  };
  // Refusals come from different stages: "lots" is no number at all, while 2147483647 parses but
  // is the largest 32-bit int. As the shaft count is the index plus one, that value would
  // overflow.
  const std::vector<Case> cases = {
      {"unknown option", {"--fast"}, "--fast"},
      {"bad --pref", {"--pref", "shaftIndex=lots"}, "shaftIndex=lots"},
      {"missing script", {"--script", (dir_ / "none.script").string()}, "none.script"},
      {"malformed script line", {"--script", script}, "line 3"},
      {"bad --fps", {"--fps", "0"}, "--fps"},
      {"unwritable report", {"--report", (dir_ / "no" / "r.json").string()}, "r.json"},
      {"a directory as the script", {"--script", dir_.string()}, "directory"},
      {"an empty script name", {"--script="}, "--script"},
      {"a shaft count no game can hold", {"--pref", "shaftIndex=2147483647"}, "shaftIndex"},
      {"a worker level past the table", {"--pref", "WorkerAbility0=2147483647"}, "WorkerAbility0"},
      {"the report over the live store", {"--report", (data / "prefs.sqlite3").string()}, "report"},
      {"the report over the store's journal",
       {"--report", (data / "prefs.sqlite3-wal").string()},
       "report"},
      {"the report through a link to the store", {"--report", storeLink}, "report"},
      {"control bytes in the script", {"--script", controls}, "line 1"},
      {"autopilot with a script",
       {"--autopilot", "--script", GS_SOURCE_DIR "/app/sim/first_load.script"},
       "--autopilot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid --pref comes before the bad argument, so a program that applied options as it read
    // them would leave Marker in the store.
    std::vector<std::string> args = {"--data-dir", data.string(), "--pref", "Marker=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = Sim(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    // The first newline must be the last character, which means exactly one line: "ab\n" has size
    // 3 and its newline at 2. The check for an empty string comes first because size() - 1 would
    // wrap around.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // The final newline is left out. The unsigned type matters: as a signed char, a UTF-8 byte
    // such as 0xC3 would be negative and fail the lower bound.
    for (unsigned char ch : r.err.substr(0, r.err.size() - 1))
      EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << r.err;
  }
  // Compared before the store is opened again below, so nothing this test's own opening does can
  // affect the bytes.
  EXPECT_EQ(Slurp(data / "prefs.sqlite3"), storeBefore);
  {
    // Kept out of the table because those cases all share the good data directory.
    SCOPED_TRACE("unusable data directory");
    Outcome r = Sim({"--data-dir", blocked, "--pref", "Marker=1", "--seconds", "1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(blocked));
  }
  std::string why;
  auto store = eng::SqlitePrefs::Open(data, &why);
  ASSERT_TRUE(store) << why;
  EXPECT_EQ(store->GetInt("VIRTUAL_CURRENCY"), 77);
  EXPECT_FALSE(store->HasKey("Marker"));
  EXPECT_FALSE(store->HasKey("shaftIndex")) << "the scene never ran";
}

TEST_F(SimCli, AScriptedRunSellsAFirstLoadAndReportsIt) {
  const fs::path data = dir_ / "data";
  const fs::path report = dir_ / "report.json";
  const fs::path script = fs::path(GS_SOURCE_DIR) / "app/sim/first_load.script";
  Outcome r = Sim({"--data-dir", data.string(), "--seconds", "30", "--script", script.string(),
                   "--pref", "VIRTUAL_CURRENCY=5", "--report", report.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(Slurp(report));
  // No --fps is given, so this also fixes the default rate: 30 seconds at 60 frames each make
  // 1800.
  EXPECT_EQ(j["frames"], 1800);
  EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 30.0);
  // Only sales count as earned; the 5 seeded coins and the starting grant appear in the total
  // below.
  EXPECT_EQ(j["coinsEarned"], 60);
  const int coins = 5 + content::tuning::kStartingCoins + 60;  // seeded, granted at start, sold
  EXPECT_EQ(j["coins"], coins);
  EXPECT_EQ(j["lift"]["trips"], 1);
  EXPECT_EQ(j["player"]["location"], "Top");
  EXPECT_EQ(j["shaftIndex"], 0);
  EXPECT_EQ(j["boxes"].size(), 1u);
  // Timings depend on the machine, so only their presence and sign are checked.
  for (const char* k : {"mean", "median", "p99", "max"})
    EXPECT_GE(j["cpuPerFrameMs"][k].get<double>(), 0.0) << k;
  EXPECT_TRUE(j.contains("unsoldGold") && j.contains("workers"));
  std::string why;
  auto store = eng::SqlitePrefs::Open(data, &why);
  ASSERT_TRUE(store) << why;
  // Read from the reopened store, so the total was saved and not merely reported.
  EXPECT_EQ(store->GetInt("VIRTUAL_CURRENCY"), coins);
}

// The three runs use separate data directories, so each starts a new game and the purchase in the
// last cannot change what the others show.
TEST_F(SimCli, AScriptTapsAButtonTheReportLists) {
  const fs::path first = dir_ / "first.json";
  Outcome r = Sim({"--data-dir", (dir_ / "a").string(), "--seconds", "1", "--report", first});
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(Slurp(first));
  EXPECT_TRUE(j["popup"].is_null());
  EXPECT_EQ(j["items"], nlohmann::json({{"axe", "Axe1"}, {"bag", "Bag1"}, {"lift", "Lift1"}}));
  EXPECT_EQ(j["workerLevels"], nlohmann::json::array({0}));
  const int price = content::tuning::ShaftPrices().at(1);
  // Stays null if no button matches, and the assertion after the loop then prints the whole list.
  nlohmann::json newShaft;
  for (const auto& b : j["buttons"])
    if (!b["labels"].empty() && b["labels"].at(0) == "NEW SHAFT") newShaft = b;
  ASSERT_FALSE(newShaft.is_null()) << j["buttons"].dump();
  EXPECT_EQ(newShaft["labels"], nlohmann::json({"NEW SHAFT", std::to_string(price)}));
  EXPECT_EQ(newShaft["path"], "HUD/Boards/ShaftBoard/Content/NewShaft/Active");
  // Copied out as numbers because j is replaced by the last run's report before the test ends.
  const double x = newShaft["center"][0], y = newShaft["center"][1];
  EXPECT_GT(newShaft["size"][0].get<double>(), 0.1);

  // The same screen at twice the pixels shows the same buttons at the same places.
  const fs::path large = dir_ / "large.json";
  r = Sim({"--data-dir", (dir_ / "b").string(), "--seconds", "1", "--size", "1080x1920", "--report",
           large});
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json big = nlohmann::json::parse(Slurp(large));
  // Asserted because the loop walks both lists with one index.
  ASSERT_EQ(big["buttons"].size(), j["buttons"].size());
  for (size_t i = 0; i < j["buttons"].size(); ++i)
    for (const char* k : {"center", "size"})
      for (int a = 0; a < 2; ++a)
        EXPECT_NEAR(big["buttons"][i][k][a].get<double>(), j["buttons"][i][k][a].get<double>(),
                    0.002)
            << i << " " << k;

  // A script taps it where the report said: the shaft is bought.
  std::ostringstream script;
  // Six significant digits are enough for a tap: 0.123456789 is written as 0.123457.
  script.precision(6);
  // The tap comes at second 1 of a 2 second run, which leaves time for the purchase to show in the
  // report.
  script << "1 tap " << x << " " << y << "\n";
  const fs::path second = dir_ / "second.json";
  r = Sim({"--data-dir", (dir_ / "c").string(), "--seconds", "2", "--script",
           Write("tap.script", script.str()).string(), "--report", second});
  ASSERT_EQ(r.status, 0) << r.err;
  j = nlohmann::json::parse(Slurp(second));
  EXPECT_EQ(j["shaftIndex"], 1);
  EXPECT_EQ(j["shafts"], 2);
  EXPECT_EQ(j["coins"], content::tuning::kStartingCoins - price);
  EXPECT_EQ(j["workerLevels"], nlohmann::json::array({0, 0}));
}

// A report that cannot be written in full, to a file or to the standard output, fails the run.
TEST_F(SimCli, AReportThatDoesNotReachTheDiskFailsTheRun) {
  // /dev/full opens normally and fails on writing, so the fault appears only once the report is
  // written. That is why the status is 1 here and not the 2 of a path refused up front.
  Outcome r =
      Sim({"--data-dir", (dir_ / "a").string(), "--seconds", "0.1", "--report", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
  // A shell is needed to point the standard output at /dev/full. The error text is dropped, as
  // only the status is checked.
  const std::string cmd = SimProgram().string() + " --data-dir " + (dir_ / "b").string() +
                          " --seconds 0.1 > /dev/full 2>/dev/null";
  const int status = std::system(cmd.c_str());
  // system returns a wait status, which has to be decoded; the exit code means something only if
  // the program exited normally.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// A damaged store is set aside, and the run says so on stderr although the store's own log is
// quiet while it opens.
TEST_F(SimCli, ADamagedStoreSetAsideIsSaid) {
  const fs::path data = dir_ / "data";
  // Write does not create directories, so this one has to exist first.
  fs::create_directories(data);
  Write("data/prefs.sqlite3", std::string(3000, '#'));
  Outcome r = Sim({"--data-dir", data.string(), "--seconds", "0.1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("prefs.sqlite3.corrupt-"), std::string::npos) << r.err;
  // Without --report the JSON goes to the standard output, and it must parse even though a warning
  // was printed on stderr.
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["coins"], content::tuning::kStartingCoins);
}

TEST_F(SimCli, HelpListsEveryOptionAndVersionSaysWhichBuild) {
  Outcome r = Sim({"--help"});
  EXPECT_EQ(r.status, 0);
  // The two leading spaces match the option's own entry in the list, not a mention inside another
  // description.
  for (const char* o : {"--data-dir", "--seconds", "--fps", "--seed", "--script", "--autopilot",
                        "--pref", "--size", "--report", "--ads", "--help", "--version"})
    EXPECT_NE(r.out.find(std::string("  ") + o), std::string::npos) << o;
  r = Sim({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("goldshaft-sim ") + GS_VERSION + "\n");
}

// A disk that takes no more writes: the run plays on, says how many values it could not save, and
// fails, where it used to end as if all were well.
TEST_F(SimCli, SavesThatNeverReachTheDiskFailTheRun) {
  const fs::path data = dir_ / "data";
  // Seeded before the limit is in force, so the store starts out complete.
  SeedStore(data, 77);
  const fs::path script = fs::path(GS_SOURCE_DIR) / "app/sim/first_load.script";
  const fs::path err = dir_ / "stderr";
  // Forked by hand because the limit and the signal setting must be made in the child between fork
  // and exec. Both survive exec, and the test process keeps its own.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // No file may grow past 4 KB, as on a disk with nothing left.
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    // By default this signal kills a process that writes past the limit. Ignored, it lets the
    // write fail with an error the program can report.
    signal(SIGXFSZ, SIG_IGN);
    // This file is under the 4096 byte limit too, so longer error output would be cut off.
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    const int devnull = open("/dev/null", O_WRONLY);
    // The report goes to /dev/null, where writing succeeds, so a status of 1 comes from the saves
    // and not from the report.
    dup2(devnull, 1);
    const std::string program = SimProgram().string();
    execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(), "--seconds", "20",
          "--script", script.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit keeps this copy of the test process from running the
    // remaining tests or exit handlers, and 127 cannot pass for the expected 1.
    _exit(127);
  }
  int ws = 0;
  // Waits for the end of the run, so the error file is complete before it is read.
  ASSERT_EQ(waitpid(pid, &ws, 0), pid);
  ASSERT_TRUE(WIFEXITED(ws));
  const std::string text = Slurp(err);
  EXPECT_EQ(WEXITSTATUS(ws), 1) << text;
  EXPECT_NE(text.find("could not be saved"), std::string::npos) << text;
  std::string why;
  auto store = eng::SqlitePrefs::Open(data, &why);
  ASSERT_TRUE(store) << why;
  EXPECT_EQ(store->GetInt("VIRTUAL_CURRENCY"), 77) << "the store holds what it held before";
}
