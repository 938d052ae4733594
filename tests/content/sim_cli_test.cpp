// The simulator as a program: bad input of every kind ends it with exit status 2 and one line on
// stderr before anything reaches the store; a good run writes the report and applies --pref.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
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

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path SimProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "goldshaft-sim"; }

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

class SimCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/goldshaft-sim-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_TRUE(fs::exists(SimProgram())) << SimProgram();
  }
  void TearDown() override { fs::remove_all(dir_); }

  Outcome Sim(std::vector<std::string> args) {
    args.insert(args.begin(), SimProgram().string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int ws = 0;
      waitpid(pid, &ws, 0);
      r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  // A store in `data` holding one coin value, closed again.
  void SeedStore(const fs::path& data, int coins) {
    std::string why;
    auto s = eng::SqlitePrefs::Open(data, &why);
    ASSERT_TRUE(s) << why;
    s->SetInt("VIRTUAL_CURRENCY", coins);
  }
  fs::path Write(const std::string& name, const std::string& text) {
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
  const std::string blocked = Write("afile", "x").string() + "/data";  // under a plain file
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"unknown option", {"--fast"}, "--fast"},
      {"bad --pref", {"--pref", "shaftIndex=lots"}, "shaftIndex=lots"},
      {"missing script", {"--script", (dir_ / "none.script").string()}, "none.script"},
      {"malformed script line", {"--script", script}, "line 3"},
      {"bad --fps", {"--fps", "0"}, "--fps"},
      {"unwritable report", {"--report", (dir_ / "no" / "r.json").string()}, "r.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--data-dir", data.string(), "--pref", "Marker=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = Sim(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
  {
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
  EXPECT_EQ(j["frames"], 1800);
  EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 30.0);
  EXPECT_EQ(j["coinsEarned"], 60);
  const int coins = 5 + content::tuning::kStartingCoins + 60;  // seeded, granted at start, sold
  EXPECT_EQ(j["coins"], coins);
  EXPECT_EQ(j["lift"]["trips"], 1);
  EXPECT_EQ(j["player"]["location"], "Top");
  EXPECT_EQ(j["shaftIndex"], 0);
  EXPECT_EQ(j["boxes"].size(), 1u);
  for (const char* k : {"mean", "median", "p99", "max"})
    EXPECT_GE(j["cpuPerFrameMs"][k].get<double>(), 0.0) << k;
  EXPECT_TRUE(j.contains("unsoldGold") && j.contains("workers"));
  std::string why;
  auto store = eng::SqlitePrefs::Open(data, &why);
  ASSERT_TRUE(store) << why;
  EXPECT_EQ(store->GetInt("VIRTUAL_CURRENCY"), coins);
}
