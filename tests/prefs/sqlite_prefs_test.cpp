// The SQLite store's file handling: values surviving a reopen, damaged files moved aside while the
// environment's failures leave files alone, the single-owner lock, unusable directories, writes
// that fail on a full disk, and transactions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "engine/prefs/sqlite_prefs.h"
#include "platform/log.h"
#include "tests/prefs/faulty_disk.h"
#include "tests/prefs/prefs_test_util.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Opens SqlitePrefs on scratch directories, harms the files or the environment around it, and
// checks what reads, notices, the log and the files show afterwards. Faults come from bytes
// written straight to the files, from FaultyDisk as SQLite's default VFS, and from a process file
// size limit. Except where the refusal itself is tested, a store is closed before its directory is
// opened again, since a directory admits one owner at a time. The reopened store then shows what
// really reached the disk.
std::unique_ptr<SqlitePrefs> OpenOk(const fs::path& dir) {
  std::string error;
  auto store = SqlitePrefs::Open(dir, &error);
  EXPECT_TRUE(store) << error;
  EXPECT_EQ(error, "");
  return store;
}

std::vector<fs::path> CorruptFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) out.push_back(e.path());
  }
  // Directory iteration has no fixed order. Sorting puts a name before the longer names that
  // extend it, so a moved file comes before its own "-wal" and callers can take the first element
  // as the main file.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs SQL on a database file with a plain connection, as another program would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Does not nest: the destructor switches stderr logging on, whatever it was before.
class QuietLog {
 public:
  QuietLog() { SetLogToStderr(false); }
  ~QuietLog() { SetLogToStderr(true); }
};

TEST(SqlitePrefsTest, ReopenKeepsEveryValueWithItsType) {
  test::TempDir dir;
  const auto entries = test::HostileEntries();
  {
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    // HostileEntries holds "min" as an int, so this text must be replaced on disk in both value
    // and type.
    store->SetString("min", "replaced below");
    test::WriteEntries(*store, entries);
  }
  auto store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  test::ExpectEntries(*store, entries);
  EXPECT_FALSE(store->HasKey("never written"));
  EXPECT_TRUE(CorruptFiles(dir.path()).empty());
}

// damage receives the path of the store's file in a fresh directory where nothing exists yet, so
// it has to create what it damages.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

TEST(SqlitePrefsTest, DamagedFileIsMovedAsideAndAFreshStoreServes) {
  const DamageCase cases[] = {
      {"garbage with a garbage WAL",
       [](const fs::path& f) {
         test::WriteAll(f, std::string(5000, '#') + "not a database");
         test::WriteAll(f.string() + "-wal", "garbage wal");
       }},
      {"another program's database",
       [](const fs::path& f) { RunSql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"prefs table of another layout",
       [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, v BLOB)"); }},
      {"truncated store",
       [](const fs::path& f) {
         {
           std::string error;
           auto store = SqlitePrefs::Open(f.parent_path(), &error);
           ASSERT_TRUE(store) << error;
           for (int i = 0; i < 3000; ++i) store->SetString("key" + std::to_string(i), "v");
         }
         // The block above has closed the store, which brings the journal's content into the main
         // file. With 3000 rows that file spans many pages, so cutting it in half loses pages the
         // database still refers to.
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"a directory in its place", [](const fs::path& f) { fs::create_directory(f); }},
  };
  QuietLog quiet;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir.path() / SqlitePrefs::kFileName;
    c.damage(file);
    // The contents are read before the open, which moves the file away. A directory in the file's
    // place has no bytes to compare, so that case checks the move alone.
    const bool wasFile = fs::is_regular_file(file);
    const std::string before = wasFile ? test::ReadAll(file) : "";
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string walBefore = hadWal ? test::ReadAll(file.string() + "-wal") : "";
    std::vector<fs::path> moved;

    {
      auto store = OpenOk(dir.path());
      ASSERT_TRUE(store);
      // The main file first, then the siblings that went with it under the same name.
      moved = CorruptFiles(dir.path());
      ASSERT_FALSE(moved.empty());
      // Siblings must carry the moved main file's full name as a prefix, so that the database and
      // its "-wal" still belong together under the new name.
      for (const fs::path& p : moved) EXPECT_EQ(p.string().rfind(moved[0].string(), 0), 0u);
      if (wasFile) {
        EXPECT_EQ(test::ReadAll(moved[0]), before);
      }
      if (hadWal) {
        EXPECT_EQ(test::ReadAll(moved[0].string() + "-wal"), walBefore);
      }
      EXPECT_NE(RecentLog(5).find(moved[0].string()), std::string::npos) << RecentLog(5);
      EXPECT_NE(store->movedAside().find(moved[0].string()), std::string::npos);
      // The player hears of it once.
      EXPECT_NE(store->TakeNotice().find(moved[0].filename().string()), std::string::npos);
      EXPECT_EQ(store->TakeNotice(), "");
      // The truncated case wrote key1 before the damage. Its absence shows that the new store
      // starts empty instead of salvaging rows.
      EXPECT_FALSE(store->HasKey("key1"));
      store->SetInt("fresh", 9);
    }
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("fresh"), 9);
    EXPECT_EQ(store->movedAside(), "");
    // An unchanged list means the second open moved nothing, so the replacement store is itself
    // sound on disk.
    EXPECT_EQ(CorruptFiles(dir.path()), moved);
  }
}

// Failures that are the machine's, not the file's: the store is refused with the reason, and the
// file is left exactly as it was, to open normally once the machine is well again.
TEST(SqlitePrefsTest, TheEnvironmentsFailuresLeaveAHealthyStoreAlone) {
  // fault runs before the open that must fail and mend after it; reason is a piece of text the
  // error must contain besides the file's path.
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, test::FaultyDisk& disk)> fault;
    std::function<void(const fs::path& file, test::FaultyDisk& disk)> mend;
    const char* reason;
  };
  const Case cases[] = {
      {"the journal is a directory",
       [](const fs::path& f, test::FaultyDisk&) { fs::create_directory(f.string() + "-wal"); },
       [](const fs::path& f, test::FaultyDisk&) { fs::remove(f.string() + "-wal"); }, "-wal"},
      {"the journal cannot be created or read (no inodes, no permission)",
       [](const fs::path&, test::FaultyDisk& d) { d.RefuseOpening("-wal"); },
       [](const fs::path&, test::FaultyDisk& d) { d.RefuseOpening(""); }, "unable to open"},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path file = dir.path() / SqlitePrefs::kFileName;
    {
      auto store = OpenOk(dir.path());
      ASSERT_TRUE(store);
      for (int i = 0; i < 50; ++i) store->SetInt("key" + std::to_string(i), i);
    }
    const std::string before = test::ReadAll(file);
    // Becomes the default VFS on construction, after the healthy store has closed. It must outlive
    // a store opened through it; `store` below is declared later and so closes first.
    test::FaultyDisk disk;
    c.fault(file, disk);
    std::string error;
    EXPECT_FALSE(SqlitePrefs::Open(dir.path(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(CorruptFiles(dir.path()).empty());
    EXPECT_EQ(test::ReadAll(file), before);
    c.mend(file, disk);
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("key49"), 49);
    EXPECT_EQ(store->movedAside(), "");
  }
}

TEST(SqlitePrefsTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
  QuietLog quiet;
  test::TempDir dir;
  const fs::path file = dir.path() / SqlitePrefs::kFileName;
  for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
    // From the second round on, this overwrites the fresh database left by the previous open,
    // giving the next open another damaged file to move. The store from OpenOk is a temporary and
    // closes within its statement, which frees the directory for the next round.
    test::WriteAll(file, garbage);
    ASSERT_TRUE(OpenOk(dir.path()));
  }
  std::vector<std::string> kept;
  for (const fs::path& p : CorruptFiles(dir.path())) {
    const std::string name = p.string();
    // Leaves out the siblings, so that one entry per damaged main file remains. The contents are
    // then sorted, so the check doesn't depend on how the moved files are named.
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) kept.push_back(test::ReadAll(p));
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST(SqlitePrefsTest, ASecondOwnerOfTheDirectoryIsRefusedClearly) {
  test::TempDir dir;
  const std::string expected = "another Goldshaft is already using " + dir.path().string();
  {
    auto first = OpenOk(dir.path());
    ASSERT_TRUE(first);
    first->SetInt("owner", 1);

    std::string error;
    // The third argument is the program name used in the refusal; without it the message falls
    // back to "another program".
    EXPECT_FALSE(SqlitePrefs::Open(dir.path(), &error, "Goldshaft"));
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(SqlitePrefs::Open(dir.path(), &error));
    EXPECT_EQ(error, "another program is already using " + dir.path().string());

    // Another process: exit status 0 means it was refused with the same sentence.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string childError;
      auto second = SqlitePrefs::Open(dir.path(), &childError, "Goldshaft");
      // _exit ends the child on the spot. Running on would destroy its copy of `dir`, and with it
      // the directory the parent is still using.
      _exit(!second && childError == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(first->GetInt("owner"), 1);
  }
  auto again = OpenOk(dir.path());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetInt("owner"), 1);
}

TEST(SqlitePrefsTest, UnusableDataDirectoryFailsClearly) {
  // Running as root ignores permission bits, so the directories are made impossible instead.
  test::TempDir dir;
  const fs::path plainFile = dir.path() / "plain-file";
  test::WriteAll(plainFile, "x");
  // The first path can't be created because its parent is a file, and the second exists but is no
  // directory.
  for (const fs::path& bad : {plainFile / "sub", plainFile}) {
    SCOPED_TRACE(bad.string());
    std::string error;
    EXPECT_FALSE(SqlitePrefs::Open(bad, &error));
    EXPECT_NE(error.find("data directory " + bad.string()), std::string::npos) << error;
  }
  EXPECT_EQ(test::ReadAll(plainFile), "x");
  // A null error pointer must be accepted on the failure path too.
  EXPECT_FALSE(SqlitePrefs::Open(plainFile, nullptr));
}

// Holds the process's file size limit down to what is already written, so the next write that
// grows a file fails as it would on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write returns an error that SQLite can report.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    // Lowers the soft limit alone, so the destructor can raise it again without privileges.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the handler returns, so no write can meet the low limit with
    // the default signal action in force.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

size_t CountOf(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

TEST(SqlitePrefsTest, FailedWritesAreLoggedOnceKeptAndSavedOnceTheDiskRecovers) {
  QuietLog quiet;
  test::TempDir dir;
  const std::string big(20000, 'g');
  {
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    store->SetInt("coins", 1);
    // The recent log may already hold such lines from earlier tests, so the check below compares
    // against this count instead of expecting exactly one.
    const size_t before = CountOf(RecentLog(200), "Cannot save");
    {
      // RLIMIT_FSIZE caps each file by itself, not their sum. The largest size present is the
      // lowest cap that no existing file already exceeds.
      uintmax_t largest = 0;
      for (const auto& e : fs::directory_iterator(dir.path())) {
        largest = std::max(largest, e.file_size());
      }
      FileSizeLimit full(largest);
      store->SetString("big", big);
      store->SetInt("coins", 2);
      store->SetInt("coins", 3);
      EXPECT_EQ(CountOf(RecentLog(200), "Cannot save"), before + 1) << RecentLog(5);
      EXPECT_NE(RecentLog(5).find("\"big\""), std::string::npos) << RecentLog(5);
      // Reads show what the game wrote, never the older value still on disk.
      EXPECT_EQ(store->GetInt("coins"), 3);
      EXPECT_EQ(store->GetString("big"), big);
      EXPECT_TRUE(store->HasKey("big"));
    }
    // With the limit lifted, this write also carries the pending "big" and coins = 3 to disk,
    // which the reopen below confirms.
    store->SetInt("level", 4);
    EXPECT_NE(RecentLog(1).find("works again"), std::string::npos) << RecentLog(5);
  }
  auto store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("level"), 4);
}

// A store whose every row already has its page on disk, so a checkpoint needs no new space.
void FillStore(const fs::path& dir) {
  auto store = OpenOk(dir);
  ASSERT_TRUE(store);
  for (int i = 0; i < 200; ++i) store->SetInt("key" + std::to_string(i), i);
}

TEST(SqlitePrefsTest, AFullDiskGivesTheJournalBackAndTheWriteIsSaved) {
  QuietLog quiet;
  test::TempDir dir;
  FillStore(dir.path());
  {
    // Set up after FillStore has closed its store, so the disk learns the existing file sizes as
    // the store opens them.
    test::FaultyDisk disk;
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    // Rewrites grow the journal, then the disk has no byte left.
    for (int i = 0; i < 300; ++i) store->SetInt("coins", i);
    // Capacity becomes the total size of the files at this moment. Overwriting existing bytes
    // still works, and shrinking one file makes room for another to grow.
    disk.FillUp();
    for (int i = 0; i < 100; ++i) store->SetInt("key" + std::to_string(i), 1000 + i);
    EXPECT_GT(disk.refusedWrites(), 0) << "the disk never filled up";
    // Some writes were refused, yet nothing is left pending: the store got room back from the
    // journal and saved the values. The player therefore has nothing to be told.
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(store->TakeNotice(), "");
  }
  auto store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  // The loops end at i = 299 for coins and at i = 99 for the keys, where 1000 + 99 gives 1099.
  EXPECT_EQ(store->GetInt("coins"), 299);
  EXPECT_EQ(store->GetInt("key99"), 1099);
}

TEST(SqlitePrefsTest, ADiskThatStaysFullKeepsTheValuesAndTellsThePlayerOnce) {
  QuietLog quiet;
  test::TempDir dir;
  FillStore(dir.path());
  {
    test::FaultyDisk disk;
    auto store = OpenOk(dir.path());
    ASSERT_TRUE(store);
    // Unlike a full disk, this refuses growth even after space is freed, so giving the journal
    // back can't help.
    disk.SetNoGrowth(true);
    store->SetInt("coins", 7);
    store->SetString("name", "miner");
    {
      // PrefTransaction takes no store, so the scope has to direct it to this one. It is declared
      // first and therefore still in place when the transaction ends.
      PrefStoreScope scope(*store);
      PrefTransaction purchase;
      store->SetInt("coins", 2);
      store->SetInt("Axe2", 1);
    }
    // Counts keys, not writes: coins, name and Axe2. coins was written as 7 and then 2, and the
    // later value replaces the pending one.
    EXPECT_EQ(store->unsavedCount(), 3u);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(store->GetString("name"), "miner");
    const std::string notice = store->TakeNotice();
    EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    store->SetInt("coins", 3);
    EXPECT_EQ(store->TakeNotice(), "") << "told once";
    disk.SetNoGrowth(false);
    // The first write after the disk recovers saves the pending values along with its own.
    store->SetInt("level", 4);
    EXPECT_EQ(store->unsavedCount(), 0u);
  }
  auto store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_EQ(store->GetInt("Axe2"), 1);
  EXPECT_EQ(store->GetString("name"), "miner");
  EXPECT_EQ(store->GetInt("level"), 4);
}

TEST(SqlitePrefsTest, ATransactionIsSeenAtOnceAndSavedWhenTheOutermostEnds) {
  test::TempDir dir;
  auto store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  PrefStoreScope scope(*store);
  // Saved before the transaction starts, so it doesn't add to the unsaved count checked below.
  store->SetInt("coins", 100);
  {
    PrefTransaction outer;
    Prefs::SetInt("coins", 40);
    {
      PrefTransaction inner;
      Prefs::SetString("Axe", "Axe2");
      Prefs::SetInt("Axe2", 1);
    }
    // The three are coins, Axe and Axe2. The inner transaction has already ended here, which shows
    // that its end alone saves nothing.
    EXPECT_EQ(store->unsavedCount(), 3u) << "nothing is saved before the outermost end";
    EXPECT_EQ(Prefs::GetInt("coins"), 40);
    EXPECT_TRUE(Prefs::HasKey("Axe2"));
    EXPECT_EQ(Prefs::GetString("Axe"), "Axe2");
    // A second store on the same file would see the old balance: that is the point.
  }
  EXPECT_EQ(store->unsavedCount(), 0u);
  store.reset();
  store = OpenOk(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("coins"), 40);
  EXPECT_EQ(store->GetInt("Axe2"), 1);
  EXPECT_EQ(store->GetString("Axe"), "Axe2");
}

}  // namespace
}  // namespace eng
