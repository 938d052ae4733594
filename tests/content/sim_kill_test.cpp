// Killing the simulator in the middle of play: the store opens every time, holds a state the game
// really passed through (a purchase never half done), and a restart starts from it with the coins,
// shafts, worker levels, items and tutorial kept; only the gold in the boxes and the lift is gone,
// as a restart always loses it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/sim/play.h"
#include "app/sim/report.h"
#include "content/tuning.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/local_services.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"
#include "tests/support/program.h"

namespace {

namespace fs = std::filesystem;
constexpr uint64_t kSeed = 7;
constexpr double kSeconds = 600;

// A store that notes the game's progress after every change that reaches it.
class ProgressLog final : public eng::PrefStore {
 public:
  std::vector<sim::StoredProgress> states{sim::StoredProgress{}};

  int32_t GetInt(std::string_view k) override { return inner_.GetInt(k); }
  std::string GetString(std::string_view k) override { return inner_.GetString(k); }
  bool HasKey(std::string_view k) override { return inner_.HasKey(k); }
  void SetInt(std::string_view k, int32_t v) override {
    inner_.SetInt(k, v);
    Changed();
  }
  void SetString(std::string_view k, std::string_view v) override {
    inner_.SetString(k, v);
    Changed();
  }
  void BeginTransaction() override { ++depth_; }
  void EndTransaction() override {
    if (depth_ > 0 && --depth_ == 0) Changed();
  }

 private:
  void Changed() {
    if (depth_ > 0) return;
    sim::StoredProgress now = sim::ReadStoredProgress();
    if (!(now == states.back())) states.push_back(std::move(now));
  }
  eng::MemoryPrefs inner_;
  int depth_ = 0;
};

// Every state of the progress the autopilot's game passes through, played here the way the
// program plays it.
std::vector<sim::StoredProgress> ReferenceStates(const fs::path& scratch) {
  ProgressLog log;
  gstest::GameScope scope(log);
  eng::LocalServices services(scratch, {.adsNetwork = "house"});
  sim::PlaySetup setup;
  setup.seed = kSeed;
  setup.seconds = kSeconds;
  setup.autopilot = true;
  sim::Play(setup);
  return log.states;
}

sim::StoredProgress Progress(const nlohmann::json& j) {
  sim::StoredProgress s;
  s.coins = j["coins"];
  s.shaftIndex = j["shaftIndex"];
  s.workerLevels = j["workerLevels"].get<std::vector<int>>();
  s.axe = j["items"]["axe"];
  s.bag = j["items"]["bag"];
  s.lift = j["items"]["lift"];
  s.tutorialCycle = j["tutorialCycle"];
  return s;
}

TEST(SimKill, AKilledGameRestartsWhereItsStoreLeftIt) {
  char tmpl[] = "/tmp/goldshaft-simkill-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  fs::create_directories(dir / "reference");
  const auto started = std::chrono::steady_clock::now();
  const std::vector<sim::StoredProgress> states = ReferenceStates(dir / "reference");
  // The kills fall all over the game, however fast this build plays it (a sanitizer build plays
  // it many times slower): one in each twelfth of the time the game took here.
  const double playMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  ASSERT_GT(states.size(), 20u) << "the reference game should change its progress often";

  eng::SetLogToStderr(false);
  std::mt19937 rng(2024);
  int laterThanStart = 0, withPurchases = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path data = dir / ("data" + std::to_string(round));
    std::vector<std::string> args = {gstest::BuiltProgram("goldshaft-sim").string(),
                                     "--data-dir",
                                     data.string(),
                                     "--autopilot",
                                     "--seed",
                                     std::to_string(kSeed),
                                     "--seconds",
                                     std::to_string(kSeconds),
                                     "--report",
                                     (dir / "unused.json").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    const double share = (round + std::uniform_real_distribution<double>(0.1, 0.9)(rng)) / 12.0;
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(20 + share * playMs)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    sim::StoredProgress left;
    {
      std::string error;
      auto store = eng::SqlitePrefs::Open(data, &error);
      ASSERT_TRUE(store) << error;
      EXPECT_EQ(store->movedAside(), "");
      eng::PrefStoreScope scope(*store);
      left = sim::ReadStoredProgress();
    }
    const auto at = std::find(states.begin(), states.end(), left);
    ASSERT_NE(at, states.end()) << "a store no moment of the game had: coins " << left.coins
                                << ", shafts " << left.shaftIndex;
    if (at != states.begin()) ++laterThanStart;
    if (left.shaftIndex > 0) ++withPurchases;

    // The restart finds all of it again (and the coins every start grants on top).
    gstest::Outcome r =
        gstest::RunProgram(gstest::BuiltProgram("goldshaft-sim"),
                           {"--data-dir", data.string(), "--seconds", "0.5", "--seed", "1"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(Progress(j["stored"]["atStart"]), left);
    EXPECT_EQ(j["shafts"], left.shaftIndex + 1);
    EXPECT_EQ(j["items"]["axe"], left.axe);
    EXPECT_EQ(j["items"]["lift"], left.lift);
    EXPECT_EQ(j["coins"], left.coins + content::tuning::kStartingCoins);
    EXPECT_EQ(j["tutorialCycle"], left.tutorialCycle);
  }
  eng::SetLogToStderr(true);
  EXPECT_GT(laterThanStart, 6) << "most kills should come in the middle of play";
  EXPECT_GT(withPurchases, 2) << "some kills should come after purchases";
  fs::remove_all(dir);
}

}  // namespace
