// The mining loop end to end, headless, played through the joystick: down the ladder, dig to a
// full bag, empty it into the box, the lift fetches the gold and rises, back up, unload, and the
// balance grows by exactly the amount sold. Workers deliver on their own.
#include "tests/e2e/mine_fixture.h"

#include "content/tuning.h"
#include "core/constants.h"
#include "core/currency_controller.h"
#include "core/store_manager.h"
#include "mine/gold_loader_view.h"
#include "mine/self_player_view.h"
#include "mine/worker_player_view.h"
#include "platform/ui.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/ui_game_play_currency.h"

namespace L = content::layout;

namespace e2e {

namespace {
int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
int Unsold() { return mine::Currency()->totalGoldCollected; }
// What the coin counter at the top of the screen shows.
std::string CoinCounter() { return UIGamePlayCurrency::Instance->currencyText->text(); }
bool MaxShown() {
  auto* self = Player().GetComponent<SelfPlayerView>();
  return self && self->goldLoaderView && self->goldLoaderView->max &&
         self->goldLoaderView->max->activeInHierarchy();
}
}  // namespace

class MineLoop : public MineFixture {};

TEST_F(MineLoop, PlayerDigsDeliversAndSellsAFirstLoad) {
  Start();
  Frame();
  EXPECT_EQ(CoinCounter(), "10K") << "the starting coins, credited as the scene starts";
  ASSERT_EQ(Player().locationInfo, LocationInfo::Top);
  ASSERT_TRUE(ClimbDownTo(0)) << "at " << Pos().x << ", " << Pos().y;
  EXPECT_EQ(Player().locationInfo, LocationInfo::Shaft);

  // Into the rock face until the bag is exactly full and the notice says so.
  bool filled = false;
  eng::Connection c = Bag().OnBagUpdate.Subscribe([&](BagStatus s) {
    if (s == BagStatus::Filled) filled = true;
  });
  ASSERT_TRUE(Until([&] { return filled && MaxShown(); }, 20.0, [&] { input.Stick(1.0f, 0.0f); }));
  EXPECT_EQ(Bag().currentValue, Bag().capacity);
  input.Release();

  // Into the box: in the frame the bag empties, the box and the unsold counter take all of it.
  const float bag = Bag().currentValue;
  CollectionBoxView& box = *Shaft(0).collectionBoxView;
  int unsold = 0;
  float inMine = 0.0f;
  ASSERT_TRUE(Until([] { return Bag().currentValue == 0.0f; }, 10.0,
                    [&] {
                      unsold = Unsold(), inMine = box.currentValue + Lift().currentValue;
                      input.Stick(-1.0f, 0.0f);
                    }));
  input.Release();
  EXPECT_EQ(Unsold(), unsold + static_cast<int>(bag));
  EXPECT_EQ(box.currentValue + Lift().currentValue, inMine + bag);
  ASSERT_TRUE(Until([] { return !Lift().isInShaftPosition; }, 10.0)) << "the lift never rose";
  EXPECT_EQ(Lift().currentValue, Lift().capacity);

  // Back up and onto the unloading spot: in the frame of the sale the balance grows by exactly
  // the lift's load and the unsold counter falls by it (less what a worker put in the box then).
  ASSERT_TRUE(ClimbUpToSurface());
  int balance = 0;
  float load = 0.0f, boxBefore = 0.0f;
  ASSERT_TRUE(Until([] { return Lift().trips() == 1; }, 10.0,
                    [&] {
                      balance = Balance(), unsold = Unsold(), load = Lift().currentValue;
                      boxBefore = box.currentValue;
                      input.Stick(Pos().x < L::kUnloadX ? -1.0f : 1.0f, 0.0f);
                    }));
  unsold += static_cast<int>(box.currentValue - boxBefore);
  input.Release();
  EXPECT_EQ(load, content::tuning::kLiftBaseCapacity);
  EXPECT_EQ(Balance(), balance + static_cast<int>(load));
  EXPECT_EQ(CoinCounter(), CurrencyController::NumberFormat(Balance()));
  EXPECT_EQ(Unsold(), unsold - static_cast<int>(load));
  EXPECT_EQ(session->coinsEarned(), static_cast<int64_t>(load));
  EXPECT_EQ(Lift().currentValue, 0.0f);
  // The first sale raises the lift to its lasting capacity, and the lift goes back down.
  ASSERT_TRUE(Until([] { return Lift().isInShaftPosition; }, 10.0));
  EXPECT_EQ(eng::Prefs::GetInt(Keys::FirstTImeLift), 1);
  EXPECT_EQ(Lift().capacity, content::tuning::kLiftMinCapacity);
  // The walk-through finished at the box, and its last hint hid itself at the unloading spot.
  EXPECT_EQ(TutorialController::GetTutorialCycleIndex(), 1);
  EXPECT_LT(session->seconds(), 60.0) << "a first sale should take well under a minute";
}

TEST_F(MineLoop, WorkersDeliverOnTheirOwn) {
  Start();
  ShaftView& shaft = Shaft(0);
  const auto& row = content::tuning::WorkerAbilities().front();
  Run(0.1 * row.miners + 0.1);
  ASSERT_EQ(static_cast<int>(shaft.workerPlayerViews.size()), row.miners);
  // No input at all: the workers' gold reaches the box and the lift by itself.
  ASSERT_TRUE(Until([] { return Lift().currentValue > 0.0f; }, 30.0));
  EXPECT_GT(Unsold(), 0);
  EXPECT_EQ(Unsold() % row.capacity, 0);
  for (auto& w : shaft.workerPlayerViews) {
    ASSERT_TRUE(w);
    EXPECT_EQ(std::fmod(w->playerView->bagView->capacity, content::tuning::kWorkerAxeYield), 0.0f);
  }
  // Nobody sells: the lift waits at the surface once it is full, the gold keeps coming.
  ASSERT_TRUE(Until([] { return !Lift().isInShaftPosition; }, 120.0));
  const int unsold = Unsold();
  Run(20.0);
  EXPECT_GT(Unsold(), unsold);
  EXPECT_EQ(Balance(), content::tuning::kStartingCoins) << "the starting coins, nothing sold";
}

}  // namespace e2e
