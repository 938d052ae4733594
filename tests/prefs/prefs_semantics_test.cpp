// The typed key-value rules, run identically against the in-memory store and the SQLite store.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/prefs/memory_prefs.h"
#include "engine/prefs/sqlite_prefs.h"
#include "tests/prefs/prefs_test_util.h"

namespace eng {
namespace {

// Runs one set of typed tests against two PrefStore implementations, both reached through a static
// Make that takes a directory. The fixture makes a store in its own scratch directory, while the
// table test makes a new one per row in a numbered subdirectory, so that rows can't see one
// another's keys. The last test leaves the fixture aside and checks which store the static Prefs
// calls are routed to.
struct MemoryKind {
  static std::unique_ptr<PrefStore> Make(const std::filesystem::path&) {
    return std::make_unique<MemoryPrefs>();
  }
};

struct SqliteKind {
  static std::unique_ptr<PrefStore> Make(const std::filesystem::path& dir) {
    std::string error;
    auto store = SqlitePrefs::Open(dir, &error);
    // ASSERT_TRUE can't be used in a function that returns a value, so a failed open is recorded
    // here and the null store goes back for the caller to check.
    EXPECT_TRUE(store) << error;
    return store;
  }
};

template <class Kind>
class PrefStoreTest : public ::testing::Test {
 protected:
  // Declared before store_, so the directory exists when the store is made and is removed after
  // the store is gone.
  test::TempDir dir_;
  std::unique_ptr<PrefStore> store_ = Kind::Make(dir_.path());
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(PrefStoreTest, Kinds);

// Both getters are checked for each row: a key holding one type must read as the other type's
// default, 0 or empty text.
struct TypeCase {
  const char* name;
  std::function<void(PrefStore&)> writes;
  const char* key;
  int32_t wantInt;
  std::string wantText;
  bool wantHas;
};

TYPED_TEST(PrefStoreTest, TypeSemantics) {
  const TypeCase cases[] = {
      {"absent key", [](PrefStore&) {}, "a", 0, "", false},
      {"int", [](PrefStore& s) { s.SetInt("a", 5); }, "a", 5, "", true},
      {"explicit zero exists", [](PrefStore& s) { s.SetInt("a", 0); }, "a", 0, "", true},
      {"text", [](PrefStore& s) { s.SetString("a", "x"); }, "a", 0, "x", true},
      {"empty text exists", [](PrefStore& s) { s.SetString("a", ""); }, "a", 0, "", true},
      {"null view is empty text", [](PrefStore& s) { s.SetString("a", std::string_view()); }, "a",
       0, "", true},
      {"null view is the empty key", [](PrefStore& s) { s.SetInt(std::string_view(), 3); }, "", 3,
       "", true},
      {"digits stay text", [](PrefStore& s) { s.SetString("a", "123"); }, "a", 0, "123", true},
      {"text replaces int",
       [](PrefStore& s) {
         s.SetInt("a", 7);
         s.SetString("a", "t");
       },
       "a", 0, "t", true},
      {"int replaces text",
       [](PrefStore& s) {
         s.SetString("a", "t");
         s.SetInt("a", 7);
       },
       "a", 7, "", true},
      {"last int wins",
       [](PrefStore& s) {
         s.SetInt("a", 1);
         s.SetInt("a", 2);
       },
       "a", 2, "", true},
      {"other key untouched", [](PrefStore& s) { s.SetInt("a", 1); }, "b", 0, "", false},
      {"case matters", [](PrefStore& s) { s.SetInt("Level", 1); }, "level", 0, "", false},
  };
  int n = 0;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = TypeParam::Make(this->dir_.path() / std::to_string(n++));
    ASSERT_TRUE(store);
    c.writes(*store);
    EXPECT_EQ(store->GetInt(c.key), c.wantInt);
    EXPECT_EQ(store->GetString(c.key), c.wantText);
    EXPECT_EQ(store->HasKey(c.key), c.wantHas);
  }
}

TYPED_TEST(PrefStoreTest, HostileKeysAndValuesStayApart) {
  ASSERT_TRUE(this->store_);
  const auto entries = test::HostileEntries();
  test::WriteEntries(*this->store_, entries);
  test::ExpectEntries(*this->store_, entries);
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL in the key's length. Both keys are cut-off forms of the written
  // "k\0tail", and a store that stopped at the NUL would take them for the existing "k".
  EXPECT_FALSE(this->store_->HasKey("k\0"sv));
  EXPECT_FALSE(this->store_->HasKey("k\0tai"sv));
}

TEST(PrefsTest, InstallRoutesAndNullRestoresTheMemoryStore) {
  Prefs::SetInt("prefs-test-default", 4);
  MemoryPrefs installed;
  Prefs::Install(&installed);
  EXPECT_FALSE(Prefs::HasKey("prefs-test-default"));
  Prefs::SetString("prefs-test-installed", "yes");
  EXPECT_EQ(installed.GetString("prefs-test-installed"), "yes");
  // Must come before `installed` leaves scope, because Prefs is still routed to that local.
  Prefs::Install(nullptr);
  EXPECT_EQ(Prefs::GetInt("prefs-test-default"), 4);
  EXPECT_FALSE(Prefs::HasKey("prefs-test-installed"));
}

}  // namespace
}  // namespace eng
