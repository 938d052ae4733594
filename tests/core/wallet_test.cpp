// The wallet: credits, debits, the change event and the 32-bit ends.
#include <gtest/gtest.h>

#include <climits>

#include "core/store_manager.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

// Moves coins in and out of a balance kept in in-memory preferences, and checks the amount and the
// change event. The scope is built on the store, so store is declared first and outlives it.
class WalletTest : public ::testing::Test {
 protected:
  eng::MemoryPrefs store;
  gstest::GameScope scope{store};
  const std::string coin = "VIRTUAL_CURRENCY";
};

TEST_F(WalletTest, CreditRaisesOnceAndDebitToZero) {
  int raised = 0;
  eng::Connection c =
      StoreManager::OnPurchaseComplete().Subscribe([&](const std::string& id, bool ok) {
        ++raised;
        EXPECT_EQ(id, coin);
        EXPECT_TRUE(ok);
      });
  StoreManager::GiveProduct(coin, 50);
  EXPECT_EQ(StoreManager::GetBalance(coin), 50);
  EXPECT_EQ(raised, 1);
  StoreManager::TakeBalance(20, coin);
  StoreManager::TakeBalance(30, coin);
  EXPECT_EQ(StoreManager::GetBalance(coin), 0);
  // Debits raise the event as well: one credit and two debits make three.
  EXPECT_EQ(raised, 3);
}

TEST_F(WalletTest, CreditPastTheRangeSaturates) {
  eng::Prefs::SetInt(coin, INT_MAX - 10);
  // The true sum is 90 above INT_MAX, so the balance stops there.
  StoreManager::GiveProduct(coin, 100);
  EXPECT_EQ(StoreManager::GetBalance(coin), INT_MAX);
  eng::Prefs::SetInt(coin, INT_MIN + 5);
  StoreManager::TakeBalance(100, coin);
  EXPECT_EQ(StoreManager::GetBalance(coin), INT_MIN);
}
