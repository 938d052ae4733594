// Shaft purchase: rebuilding bought shafts at start, prices and their clamp, buying at exactly
// the price, and the worker level-up badge against the balance.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/store_manager.h"
#include "tests/mine/mine_fixture.h"
#include "tests/support/commit_log.h"

using namespace eng;
using minetest::MineFixture;

namespace {

class ShaftPurchaseTest : public MineFixture {
 protected:
  static int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
  // Writes the stored balance directly, past StoreManager. Tests that need the views to follow a
  // new balance make a StoreManager change afterwards.
  static void SetBalance(int coins) { Prefs::SetInt(Keys::VIRTUAL_CURRENCY, coins); }
  // Dereferences both the shaft's button and the component on it, so it may be used only for a
  // shaft that has them.
  NewShaftButtonView& Button(int shaft) {
    return *Shaft(shaft)->newShaftButton->GetComponent<NewShaftButtonView>();
  }
  bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
};

TEST_F(ShaftPurchaseTest, FreshStartCreatesTheKeyAndShowsTheFirstPrice) {
  Build();
  EXPECT_TRUE(Prefs::HasKey(Keys::shaftIndex));
  // Nothing bought still gives one shaft: number 0 comes with the mine, and the stored index
  // counts those added below it.
  EXPECT_EQ(level->shaftViews.size(), 1u);
  EXPECT_TRUE(Shown(Shaft(0)->bottomSoil));
  EXPECT_TRUE(Shown(Shaft(0)->newShaftButton));
  EXPECT_EQ(Button(0).text1->text(), "100");
  EXPECT_EQ(Button(0).text2->text(), "100");
  EXPECT_FALSE(Shown(Button(0).activeButton));
  EXPECT_TRUE(Shown(Button(0).inactiveButton));
}

TEST_F(ShaftPurchaseTest, BoughtShaftsAreRebuiltOneUnderTheOther) {
  // Three bought shafts plus the first make four views. Just the lowest one keeps its buy button
  // and bottom soil, since the next shaft joins on there.
  Prefs::SetInt(Keys::shaftIndex, 3);
  Build();
  ASSERT_EQ(level->shaftViews.size(), 4u);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Transform& t = Shaft(i)->transform();
    EXPECT_EQ(Shaft(i)->index, i);
    EXPECT_EQ(t.parent(), &level->shaftParent->transform());
    // Spacing is 5.3 per shaft, measured from the first one: shaft 3 sits 15.9 below the start
    // height.
    EXPECT_NEAR(t.localPosition().y, minetest::kStartShaftY - 5.3f * static_cast<float>(i), 1e-4);
    EXPECT_NEAR(t.localPosition().x, 0.13f, 1e-6);
    EXPECT_NEAR(t.localPosition().z, 5.26f, 1e-6);
    EXPECT_FALSE(Shown(Shaft(i)->topLadder));
    EXPECT_EQ(Box(i).goldEffectView->target.get(), lift->liftParticlePoint.get());
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(Shaft(i)->newShaftButton)) << i;
    EXPECT_FALSE(Shown(Shaft(i)->bottomSoil)) << i;
  }
  EXPECT_TRUE(Shown(Shaft(3)->newShaftButton));
  EXPECT_TRUE(Shown(Shaft(3)->bottomSoil));
  EXPECT_EQ(Button(3).text1->text(), "250");  // past the table: the last price
}

// The stored index has to be clamped when the mine is built and again when a shaft is bought.
// Adding one to a raw -50 would store -49, where the test wants 1.
TEST_F(ShaftPurchaseTest, AStoredIndexBelowZeroReadsAsZero) {
  for (int stored : {-1, -50, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(stored);
    // Drops the scene of the previous round, so that Build starts from an empty one. The index is
    // written anew because the purchase in that round left it at 1.
    runner.engine().Clear();
    Prefs::SetInt(Keys::shaftIndex, stored);
    Build();
    ASSERT_EQ(level->shaftViews.size(), 1u);
    EXPECT_TRUE(Shown(Shaft(0)->bottomSoil));
    EXPECT_TRUE(Shown(Shaft(0)->newShaftButton));
    EXPECT_EQ(Button(0).text1->text(), "100");
    SetBalance(100);
    Button(0).AddNewShaft();
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::shaftIndex), 1);
    ASSERT_EQ(level->shaftViews.size(), 2u);
    EXPECT_EQ(Shaft(1)->index, 1);
    EXPECT_NEAR(Shaft(1)->transform().localPosition().y, minetest::kStartShaftY - 5.3f, 1e-4);
    EXPECT_TRUE(Shown(Shaft(1)->newShaftButton));
  }
}

// The price is looked up one past the shaft's own index, because it is for the shaft below it.
// Index 0 reads entry 1, which is 100. Index 9 would read entry 10 and is held at the last entry,
// 250. A table of one entry gives 7 for both indexes tried.
TEST_F(ShaftPurchaseTest, PriceIndexIsClampedToTheTable) {
  struct Case {
    std::vector<int> prices;
    int shaftIndex;
    int price;
  };
  Build();
  for (const Case& c : {Case{{0, 100, 250}, 0, 100}, Case{{0, 100, 250}, 1, 250},
                        Case{{0, 100, 250}, 9, 250}, Case{{7}, 0, 7}, Case{{7}, 4, 7}}) {
    upgrades->shaftPrices = c.prices;
    // The index is overwritten on the one shaft there is, so high indexes can be tried without
    // building that many shafts.
    Shaft(0)->index = c.shaftIndex;
    EXPECT_EQ(upgrades->GetShaftPrice(*Shaft(0)), c.price) << c.shaftIndex;
  }
}

TEST_F(ShaftPurchaseTest, ExactlyThePriceBuysOneCoinLessDoesNot) {
  Build();
  SetBalance(99);
  // AddNewShaft is called directly, not through a press, so the method itself must refuse when the
  // balance is short: coins, index and shaft count all stay as they were.
  Button(0).AddNewShaft();
  EXPECT_EQ(Balance(), 99);
  EXPECT_EQ(Prefs::GetInt(Keys::shaftIndex), 0);
  EXPECT_EQ(level->shaftViews.size(), 1u);

  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 1);  // 100: the button turns active
  EXPECT_TRUE(Shown(Button(0).activeButton));
  Button(0).AddNewShaft();
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Prefs::GetInt(Keys::shaftIndex), 1);
  ASSERT_EQ(level->shaftViews.size(), 2u);
  // Buying passes the button and the soil on from the old lowest shaft to the new one, which then
  // shows the next price, 250. With 0 coins left its button starts inactive.
  EXPECT_FALSE(Shown(Shaft(0)->newShaftButton));
  EXPECT_FALSE(Shown(Shaft(0)->bottomSoil));
  EXPECT_TRUE(Shown(Shaft(1)->newShaftButton));
  EXPECT_TRUE(Shown(Shaft(1)->bottomSoil));
  EXPECT_EQ(Button(1).text1->text(), "250");
  EXPECT_TRUE(Shown(Button(1).inactiveButton));
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 250);  // follows every balance change
  EXPECT_TRUE(Shown(Button(1).activeButton));
  EXPECT_FALSE(Shown(Button(1).inactiveButton));
}

// A crash between the debit and the new count would lose the price: they are one change.
TEST_F(ShaftPurchaseTest, ThePriceAndTheNewCountAreOneChangeOfTheStore) {
  Build();
  SetBalance(150);
  // The log stands over the fixture's store and is put in use only after the set-up, so that it
  // holds nothing but the purchase. It must be declared before the scope that refers to it.
  gstest::CommitLog log(store);
  PrefStoreScope scope(log);
  Button(0).AddNewShaft();
  // The outer list has a single entry, meaning one commit, and that entry names both keys with the
  // balance first. Two separate commits would give two entries and fail.
  EXPECT_EQ(log.changes,
            (std::vector<std::vector<std::string>>{{Keys::VIRTUAL_CURRENCY, Keys::shaftIndex}}));
  EXPECT_EQ(Balance(), 50);
}

TEST_F(ShaftPurchaseTest, LevelUpBadgeShowsWhenTheNextLevelIsAffordable) {
  // The row number is the level and the last column is the price of reaching that row. It is set
  // before Build, so that the mine starts with this table.
  abilities = {{0, 2, 1, 10, 0}, {0, 2, 1, 10, 100}, {0, 2, 1, 10, 300}};
  Build();
  ShaftView& shaft = *Shaft(0);
  struct Case {
    int level;
    int balance;
    bool shown;
  };
  // From level 0 the badge needs 100 coins and from level 1 it needs 300. Level 2 is the last row,
  // so no balance brings the badge up.
  for (const Case& c : {Case{0, 99, false}, Case{0, 100, true}, Case{1, 299, false},
                        Case{1, 300, true}, Case{2, 1000000, false}}) {
    Prefs::SetInt(Keys::WorkerAbility(0), c.level);
    SetBalance(c.balance);
    StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 0);  // a wallet change re-evaluates it
    EXPECT_EQ(Shown(shaft.levelUpNotification), c.shown) << c.level << " / " << c.balance;
  }
}

// Counts the wakings of the object it is on.
struct WakeCount : Component {
  int enabled = 0;
  void OnEnable() override { ++enabled; }
};

// The starting grants are one run: every change is still announced, and every shaft's badge
// shows where the run ends, switched once rather than after every change.
TEST_F(ShaftPurchaseTest, ABadgeFollowsARunOfChangesToWhereItEnds) {
  abilities = {{0, 2, 1, 10, 0}, {0, 2, 1, 10, 100}, {0, 2, 1, 10, 300}};
  // Index 2 gives shafts 0 to 2. Shaft 1 starts a level higher, so its badge needs 300 coins while
  // the other two need 100.
  Prefs::SetInt(Keys::shaftIndex, 2);
  Prefs::SetInt(Keys::WorkerAbility(1), 1);
  Build();
  Seconds(0.5);
  auto badges = [&] {
    std::vector<bool> out;
    for (int i = 0; i < 3; ++i) out.push_back(Shown(Shaft(i)->levelUpNotification));
    return out;
  };
  ASSERT_EQ(badges(), (std::vector<bool>{false, false, false}));
  // Added while the badge is hidden, as just asserted, so the count starts at 0 and grows by one
  // for each time the badge comes on.
  WakeCount& woken = Shaft(0)->levelUpNotification->AddComponent<WakeCount>();
  int announced = 0;
  Connection count =
      StoreManager::OnPurchaseComplete().Subscribe([&](const std::string&, bool) { ++announced; });
  {
    // The run ends when this object leaves its block, so the braces matter: the checks have to
    // come after them. 150 given and 150 taken leaves 0.
    StoreManager::Batch run;
    StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 150);
    StoreManager::TakeBalance(150, Keys::VIRTUAL_CURRENCY);
  }
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(woken.enabled, 0) << "the run ends where it began: the badge never showed";
  {
    // 150 + 200 - 50 = 300, enough for all three badges. These three changes bring the
    // announcements from 2 to 5, while the badge is switched on once.
    StoreManager::Batch run;
    StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 150);
    {
      StoreManager::Batch inner;  // a run inside a run ends with the outer one
      StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 200);
    }
    StoreManager::TakeBalance(50, Keys::VIRTUAL_CURRENCY);
  }
  EXPECT_EQ(announced, 5);
  EXPECT_EQ(badges(), (std::vector<bool>{true, true, true})) << "300 covers levels 2 and 3";
  EXPECT_EQ(woken.enabled, 1);
  // Outside a run each change shows at once.
  StoreManager::TakeBalance(100, Keys::VIRTUAL_CURRENCY);
  // 200 coins are left: still enough for the two badges at 100, too few for the one at 300.
  EXPECT_EQ(badges(), (std::vector<bool>{true, false, true}));
}

}  // namespace
