// The games service's records: the rules both backends keep (refusals while signed out, each
// score once with its first time, progress that only grows, the unlock moment), and the SQLite
// store across a restart, with a second connection on the same file, and over a damaged file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/games_store.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

using gstest::TempDir;

// Leaves out the times, which differ from run to run, so that values and their order can be
// compared with a plain list.
std::vector<int64_t> Scores(const GamesService& g, const std::string& board, size_t limit = 10) {
  std::vector<int64_t> out;
  for (const ScoreRecord& r : g.TopScores(board, limit)) out.push_back(r.score);
  return out;
}

// A failed open is reported here with its error text, but the null pointer still goes back to the
// caller: gtest's ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<SqliteGamesService> OpenStore(const fs::path& dir) {
  std::string error;
  auto store = SqliteGamesService::Open(dir, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// The same rules, whichever backend keeps the records.
class GamesRules : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the backend: true for SQLite, false for memory. The tests go through the
  // plain pointer, which owns nothing.
  void SetUp() override {
    SetLogToStderr(false);
    if (GetParam()) {
      sqlite = OpenStore(dir.path);
      games = sqlite.get();
    } else {
      games = &memory;
    }
  }
  void TearDown() override { SetLogToStderr(true); }

  // Declared before the store so that the store closes its file before the directory is destroyed.
  TempDir dir;
  LocalGamesService memory;
  std::unique_ptr<SqliteGamesService> sqlite;
  GamesService* games = nullptr;
};

TEST_P(GamesRules, RefusedWhileSignedOutEachScoreOnceProgressOnlyGrows) {
  std::vector<bool> results;
  // Collects the answers in call order. The ten expected values are two refusals, the sign-in,
  // four scores and three progress reports; the "other" score passes no callback.
  auto note = [&](bool ok) { results.push_back(ok); };
  games->ReportScore(10, "board", note);
  games->ReportProgress("ach5", 100.0, note);
  games->Authenticate(note);
  ASSERT_TRUE(games->IsAuthenticated());
  // The repeated 50 is answered with true yet listed once, and the 10 refused before sign-in never
  // appears.
  for (int64_t s : {50, 20, 50, 70}) games->ReportScore(s, "board", note);
  games->ReportScore(5, "other");
  games->ReportProgress("ach50", 40.0, note);
  games->ReportProgress("ach5", 100.0, note);
  // The report succeeds, but the stored progress stays at 100 and the achievement stays unlocked.
  games->ReportProgress("ach5", 30.0, note);  // never lower
  EXPECT_EQ(results,
            (std::vector<bool>{false, false, true, true, true, true, true, true, true, true}));
  EXPECT_EQ(Scores(*games, "board"), (std::vector<int64_t>{70, 50, 20}));
  EXPECT_EQ(Scores(*games, "board", 2), (std::vector<int64_t>{70, 50}));
  EXPECT_EQ(Scores(*games, "other"), (std::vector<int64_t>{5}));
  EXPECT_TRUE(Scores(*games, "nobody").empty());

  const auto list = games->Achievements();
  ASSERT_EQ(list.size(), 2u);
  // The order of the list is not assumed, so the two records are told apart by id.
  const AchievementRecord& five = list[0].id == "ach5" ? list[0] : list[1];
  const AchievementRecord& fifty = list[0].id == "ach5" ? list[1] : list[0];
  EXPECT_TRUE(five.unlocked());
  EXPECT_EQ(five.progress, 100.0);
  EXPECT_GT(five.unlockedTime, 0);
  EXPECT_FALSE(fifty.unlocked());
  EXPECT_EQ(fifty.progress, 40.0);
  EXPECT_EQ(fifty.unlockedTime, 0);

  games->SignOut();
  // Starts as true so that a callback that is never called fails the check too.
  bool after = true;
  games->ReportScore(90, "board", [&](bool ok) { after = ok; });
  EXPECT_FALSE(after);
}

// Runs each rule test once per backend and names the runs Memory and Sqlite instead of by index.
INSTANTIATE_TEST_SUITE_P(Backends, GamesRules, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(GamesStore, KeepsItsRecordsAcrossARestart) {
  TempDir dir;
  int64_t firstTime = 0;
  {
    auto store = OpenStore(dir.path);
    store->Authenticate({});
    store->ReportScore(120, "board");
    store->ReportProgress("ach100", 100.0);
    // The time is saved for comparison after the restart. at(0) throws on an empty list, so a lost
    // score fails clearly.
    firstTime = store->TopScores("board", 1).at(0).time;
  }
  auto store = OpenStore(dir.path);
  EXPECT_FALSE(store->IsAuthenticated()) << "sign-in lasts one session";
  store->Authenticate({});
  store->ReportScore(120, "board");  // the same score again keeps its first time
  const auto scores = store->TopScores("board", 10);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0], (ScoreRecord{120, firstTime}));
  ASSERT_EQ(store->Achievements().size(), 1u);
  EXPECT_TRUE(store->Achievements()[0].unlocked());
}

TEST(GamesStore, TwoConnectionsOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  auto a = OpenStore(dir.path);
  auto b = OpenStore(dir.path);
  a->Authenticate({});
  b->Authenticate({});
  // Odd scores go through one connection and even ones through the other, twenty each. All differ,
  // so none merges as a repeat, and 40 results from the first connection must include the second
  // one's twenty.
  for (int i = 1; i <= 40; ++i) (i % 2 ? a : b)->ReportScore(i, "board");
  EXPECT_EQ(a->TopScores("board", 100).size(), 40u);
  EXPECT_EQ(b->TopScores("board", 1).at(0).score, 40);
}

TEST(GamesStore, ADamagedOrForeignFileIsMovedAsideAndPlayGoesOn) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
  };
  // Two kinds of unusable file: bytes that are no database, and a real SQLite database holding
  // someone else's table. The lambdas capture nothing, so they convert to the plain function
  // pointer in Case.
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << "not a database at all"; }},
      {"foreign", [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes(text)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path / "games.sqlite3";
    c.spoil(file);
    // The size is taken before the store opens, to compare with the moved file afterwards.
    const auto spoiled = fs::file_size(file);
    SetLogToStderr(false);
    auto store = OpenStore(dir.path);
    SetLogToStderr(true);
    // Leaves before the null pointer would be used below.
    ASSERT_TRUE(store);
    int moved = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      // Only the start of the new name is checked, as what follows the dash varies. SQLite's
      // write-ahead file may be moved along with the database, so it is skipped and the count
      // covers the main file alone.
      if (e.path().filename().string().rfind("games.sqlite3.corrupt-", 0) != 0) continue;
      if (e.path().filename().string().find("-wal") != std::string::npos) continue;
      ++moved;
      EXPECT_EQ(fs::file_size(e.path()), spoiled) << "moved untouched";
    }
    EXPECT_EQ(moved, 1);
    store->Authenticate({});
    store->ReportScore(10, "board");
    EXPECT_EQ(Scores(*store, "board"), (std::vector<int64_t>{10}));
  }
}

}  // namespace
