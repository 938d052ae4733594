// Fresh-install readings of the persistent keys.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

// Reads the persistent keys from an empty in-memory store, where plain numbers give 0 and each
// kind of gear names its first item. The order matters, because some calls change what later ones
// see.
TEST(Keys, FreshInstallDefaultsAndCreatedKeys) {
  eng::MemoryPrefs store;
  gstest::GameScope scope(store);
  EXPECT_EQ(eng::Prefs::GetInt(Keys::VIRTUAL_CURRENCY), 0);
  EXPECT_EQ(eng::Prefs::GetInt(Keys::Level), 0);
  EXPECT_EQ(Keys::ItemInUse(Keys::Lift), "Lift1");
  EXPECT_EQ(Keys::ItemInUse(Keys::Bag), "Bag1");
  EXPECT_EQ(Keys::ItemInUse(Keys::Axe), "Axe1");
  EXPECT_EQ(eng::Prefs::GetInt(Keys::isSound), 0);          // sound on
  EXPECT_EQ(eng::Prefs::GetInt(Keys::CS_IS_LOGGED_IN), 0);  // signed in
  EXPECT_FALSE(eng::Prefs::HasKey(Keys::WorkerAbility(2)));
  // GetIntCreating() also stores the key it reads: HasKey() is false before this call and true
  // after it, with the value 0.
  EXPECT_EQ(Keys::GetIntCreating(Keys::WorkerAbility(2)), 0);
  EXPECT_TRUE(eng::Prefs::HasKey("WorkerAbility2"));
  eng::Prefs::SetInt("Bag2", 2);
  EXPECT_TRUE(Keys::IsOwned("Bag2"));
  EXPECT_FALSE(Keys::IsOwned("Bag3"));
  EXPECT_EQ(AnimationHash::Run, eng::NameHash("Run"));
  EXPECT_EQ(CONSTANT::LEADERBOARD_ID.size(), 18u);
}
