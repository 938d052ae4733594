// Durability against a killed process: a child writes and acknowledges each returned write (or
// transaction of writes), is killed at a random moment, and every acknowledged value must be in the
// reopened store, every transaction whole or absent, and the store must open every time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/prefs/sqlite_prefs.h"
#include "platform/log.h"
#include "tests/prefs/prefs_test_util.h"

namespace eng {
namespace {

constexpr uint32_t kSlots = 64;

// Write i goes to slot i % kSlots; the type flips on each pass over the slots and from slot to
// slot, so overwrites both keep and change a key's type.
std::string KeyOf(uint32_t i) { return "slot" + std::to_string(i % kSlots); }
bool IsIntWrite(uint32_t i) { return ((i / kSlots) + i) % 2 == 0; }
int32_t IntOf(uint32_t i) {
  if (i % 97 == 3) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(i * 2654435761u);
}
std::string TextOf(uint32_t i) { return "text " + std::to_string(i) + std::string(i % 300, 'z'); }

// Forks a child running child(dir, ackFd), which acknowledges each write it finished by writing
// its number to the pipe; once it has acknowledged killAfterAcks (and some microseconds more) it
// is killed. *acked is how many it acknowledged in all, which must come in order.
void RunAndKill(void (*child)(const std::filesystem::path&, int), const std::filesystem::path& dir,
                uint32_t killAfterAcks, unsigned extraDelayUs, uint32_t* acked) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    child(dir, fds[1]);
  }
  close(fds[1]);
  *acked = 0;
  auto readAcks = [&](bool untilEof) {
    uint32_t got[256];
    while (untilEof || *acked < killAfterAcks) {
      const ssize_t n = read(fds[0], got, sizeof got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof(uint32_t)); ++k) {
        ASSERT_EQ(got[k], *acked) << "acknowledgements out of order";
        ++*acked;
      }
    }
  };
  readAcks(false);
  usleep(extraDelayUs);
  kill(pid, SIGKILL);
  readAcks(true);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself, exit status " << WEXITSTATUS(status);
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, int ackFd) {
  SetLogToStderr(false);
  auto store = SqlitePrefs::Open(dir, nullptr);
  if (!store) _exit(2);
  for (uint32_t i = 0; i < 1000000; ++i) {
    if (IsIntWrite(i)) {
      store->SetInt(KeyOf(i), IntOf(i));
    } else {
      store->SetString(KeyOf(i), TextOf(i));
    }
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  _exit(4);
}

// Every slot holds its last acknowledged write, or the one write in flight when the kill came.
void ExpectAcknowledged(PrefStore& store, uint32_t acked) {
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot) + " after " + std::to_string(acked) + " acks");
    const std::string key = "slot" + std::to_string(slot);
    auto matches = [&](uint32_t i) {
      return IsIntWrite(i) ? store.GetInt(key) == IntOf(i) && store.GetString(key).empty()
                           : store.GetString(key) == TextOf(i) && store.GetInt(key) == 0;
    };
    const bool inFlightHere = acked % kSlots == slot;
    if (inFlightHere && store.HasKey(key) && matches(acked)) continue;
    if (acked <= slot) {
      EXPECT_FALSE(store.HasKey(key));
      continue;
    }
    const uint32_t last = slot + (acked - 1 - slot) / kSlots * kSlots;
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_TRUE(matches(last)) << "want write " << last << ", int " << store.GetInt(key)
                               << ", text \"" << store.GetString(key).substr(0, 20) << "\"";
  }
}

TEST(SqlitePrefsKillTest, AcknowledgedWritesSurviveSigkill) {
  SetLogToStderr(false);
  std::mt19937 rng(20240611);
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir dir;
    // Some rounds kill during the first open, most in the middle of a run of writes.
    const uint32_t killAfterAcks = round % 8 == 0 ? 0 : rng() % 400;
    const unsigned extraDelayUs = rng() % 400;

    uint32_t acked = 0;
    ASSERT_NO_FATAL_FAILURE(RunAndKill(RunWriter, dir.path(), killAfterAcks, extraDelayUs, &acked));

    std::string error;
    auto store = SqlitePrefs::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    ExpectAcknowledged(*store, acked);
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos);
    }
  }
  SetLogToStderr(true);
}

// A purchase as the game makes one: the balance goes down by one and the count of things owned
// up by one in one transaction, with a note of the last one that grows and shrinks (so some
// transactions span several pages). Whatever the moment of the kill, the two always add up.
constexpr int32_t kBudget = 1000000;

[[noreturn]] void RunBuyer(const std::filesystem::path& dir, int ackFd) {
  SetLogToStderr(false);
  auto store = SqlitePrefs::Open(dir, nullptr);
  if (!store) _exit(2);
  PrefStoreScope scope(*store);
  for (uint32_t i = 0; i < 1000000; ++i) {
    {
      PrefTransaction purchase;
      Prefs::SetInt("coins", kBudget - static_cast<int32_t>(i) - 1);
      Prefs::SetInt("owned", static_cast<int32_t>(i) + 1);
      Prefs::SetString("last", "item " + std::to_string(i) + std::string(i * 37 % 9000, 'q'));
    }
    if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
  _exit(4);
}

TEST(SqlitePrefsKillTest, TransactionsSurviveSigkillWholeOrNotAtAll) {
  SetLogToStderr(false);
  std::mt19937 rng(977);
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir dir;
    const uint32_t killAfterAcks = rng() % 300;
    const unsigned extraDelayUs = rng() % 400;
    uint32_t acked = 0;
    ASSERT_NO_FATAL_FAILURE(RunAndKill(RunBuyer, dir.path(), killAfterAcks, extraDelayUs, &acked));

    std::string error;
    auto store = SqlitePrefs::Open(dir.path(), &error);
    ASSERT_TRUE(store) << error;
    const int32_t owned = store->GetInt("owned");
    EXPECT_GE(owned, static_cast<int32_t>(acked)) << "an acknowledged purchase was lost";
    EXPECT_LE(owned, static_cast<int32_t>(acked) + 1);
    if (owned == 0) {
      EXPECT_FALSE(store->HasKey("coins"));
      EXPECT_FALSE(store->HasKey("last"));
    } else {
      EXPECT_EQ(store->GetInt("coins") + owned, kBudget) << "a purchase was torn";
      EXPECT_EQ(store->GetString("last").rfind("item " + std::to_string(owned - 1), 0), 0u);
    }
  }
  SetLogToStderr(true);
}

}  // namespace
}  // namespace eng
