// A shaft bought during play, through its button on the screen: built at once under the deepest
// one, its workers at work, the button moved onto it, and the miner climbs down into it and digs.
#include "tests/e2e/mine_fixture.h"

#include "content/tuning.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/worker_player_view.h"

namespace e2e {

namespace {
int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
}  // namespace

class ShaftPurchase : public MineFixture {};

TEST_F(ShaftPurchase, ABoughtShaftIsOpenAtOnceAndTheMinerDigsInIt) {
  Start();
  Run(1.0);
  const int balance = Balance();
  const std::vector<int>& prices = content::tuning::ShaftPrices();
  ASSERT_TRUE(TapButton("NEW SHAFT"));
  Run(0.1);
  ASSERT_EQ(eng::Prefs::GetInt(Keys::shaftIndex), 1);
  ASSERT_EQ(Level().shaftViews.size(), 2u);
  EXPECT_EQ(Balance(), balance - prices.at(1));
  EXPECT_FALSE(Shaft(0).newShaftButton->activeSelf());
  EXPECT_TRUE(Shaft(1).newShaftButton->activeSelf());
  EXPECT_FALSE(Shaft(0).bottomSoil->activeInHierarchy());
  EXPECT_TRUE(Shaft(1).bottomSoil->activeInHierarchy());

  // Its workers start at once.
  ShaftView& shaft = Shaft(1);
  const int miners = content::tuning::WorkerAbilities().front().miners;
  ASSERT_TRUE(
      Until([&] { return static_cast<int>(shaft.workerPlayerViews.size()) == miners; }, 1.0));
  ASSERT_TRUE(Until(
      [&] {
        for (auto& w : shaft.workerPlayerViews)
          if (w && w->playerView->bagView->currentValue > 0.0f) return true;
        return false;
      },
      15.0));

  // Down the column past the starting shaft's floor, into the new shaft, and dig there.
  ASSERT_TRUE(ClimbDownTo(1)) << "at " << Pos().x << ", " << Pos().y;
  EXPECT_EQ(Player().locationInfo, LocationInfo::Shaft);
  ASSERT_TRUE(
      Until([] { return Bag().currentValue > 0.0f; }, 10.0, [&] { input.Stick(1.0f, 0.0f); }));
  input.Release();
  EXPECT_EQ(Player().currentShaft->index, 1);

  // The button now on the new shaft shows the next price and buys the shaft below it.
  const std::vector<sim::ScreenButton> buttons = sim::ClickableButtons();
  const sim::ScreenButton* next = sim::FindButton(buttons, "NEW SHAFT");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->labels, (std::vector<std::string>{"NEW SHAFT", std::to_string(prices.at(2))}));
  ASSERT_TRUE(TapButton("NEW SHAFT"));
  Run(0.1);
  EXPECT_EQ(eng::Prefs::GetInt(Keys::shaftIndex), 2);
  EXPECT_EQ(Balance(), balance - prices.at(1) - prices.at(2));
  EXPECT_TRUE(Shaft(2).newShaftButton->activeSelf());
}

// A damaged store with a shaft index below 0 still offers the next shaft, and buying it goes on
// from the starting shaft.
TEST_F(ShaftPurchase, AStoredIndexBelowZeroStillOffersTheNextShaft) {
  eng::Prefs::SetInt(Keys::shaftIndex, -7);
  Start();
  Run(1.0);
  ASSERT_TRUE(TapButton("NEW SHAFT"));
  Run(0.1);
  EXPECT_EQ(eng::Prefs::GetInt(Keys::shaftIndex), 1);
  ASSERT_EQ(Level().shaftViews.size(), 2u);
  EXPECT_EQ(Shaft(1).index, 1);
  EXPECT_TRUE(ClimbDownTo(1));
}

// The WORKERS board on the screen reads the level the shaft works at, also from a stored level
// outside the table.
TEST_F(ShaftPurchase, TheBoardShowsTheWorkerLevelInUse) {
  const int levels = static_cast<int>(content::tuning::WorkerAbilities().size());
  for (auto [stored, shown] : {std::pair{2, 3}, std::pair{99, levels}, std::pair{-3, 1}}) {
    SCOPED_TRACE(stored);
    eng::Prefs::SetInt(Keys::WorkerAbility(0), stored);
    Start();
    Run(0.2);
    const std::vector<sim::ScreenButton> buttons = sim::ClickableButtons();
    const sim::ScreenButton* board = sim::FindButton(buttons, "WORKERS");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->labels, (std::vector<std::string>{"WORKERS", std::to_string(shown)}));
  }
}

}  // namespace e2e
