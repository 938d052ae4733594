// Worker miners: spawning and upgrading per shaft, the walk timing, and one whole cycle from an
// empty bag to the box and back to a new dig spot.
#include <gtest/gtest.h>

#include <set>

#include "tests/mine/mine_fixture.h"

using namespace eng;
using minetest::MineFixture;

namespace {

class WorkerTest : public MineFixture {
 protected:
  WorkerPlayerView& Worker(int i) { return *Shaft(0)->workerPlayerViews.at(i); }
  BagView& BagOf(WorkerPlayerView& w) { return *w.playerView->bagView; }
  // One strike of the digging animation on the worker's model.
  void Strike(WorkerPlayerView& w) {
    w.gameObject().transform().Find("Model")->gameObject().SendMessage("FillBagWithGold");
  }
};

TEST_F(WorkerTest, ShaftSpawnsItsLevelsWorkersAndAnUpgradeAddsOnlyTheMissingOnes) {
  abilities = {{3, 2, 1, 10, 0}, {5, 4, 2, 20, 100}};
  Build();  // the first worker comes in the shaft's first frame, each further one 0.1 s later
  EXPECT_EQ(Prefs::GetInt(Keys::WorkerAbility(0)), 0);
  EXPECT_EQ(Shaft(0)->levelUpText->text(), "1");
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 1u);
  Seconds(0.25);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 3u);

  Prefs::SetInt(Keys::WorkerAbility(0), 1);
  Shaft(0)->Upgrade(abilities[1]);
  EXPECT_EQ(Shaft(0)->levelUpText->text(), "2");
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 4u);
  Seconds(0.15);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 5u);
  Seconds(0.5);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Worker(i).walkingSpeed, 4) << i;
    EXPECT_EQ(Worker(i).miningSpeed, 2) << i;
    EXPECT_FLOAT_EQ(BagOf(Worker(i)).capacity, 20.0f) << i;
    EXPECT_EQ(Worker(i).playerView->currentShaft.get(), Shaft(0)) << i;
  }
  Shaft(0)->Upgrade(abilities[0]);  // fewer miners than the shaft has: nobody leaves
  Seconds(0.5);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 5u);
}

TEST_F(WorkerTest, StoredLevelBeyondTheTableUsesTheLastRow) {
  abilities = {{1, 2, 1, 10, 0}, {2, 3, 1, 20, 100}};
  Prefs::SetInt(Keys::WorkerAbility(0), 7);
  Build();
  Seconds(0.3);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 2u);
  EXPECT_FLOAT_EQ(BagOf(Worker(0)).capacity, 20.0f);
  EXPECT_FALSE(Shaft(0)->levelUpNotification->activeSelf());
  EXPECT_EQ(Shaft(0)->levelUpText->text(), "2") << "the board shows the level in use";
  upgrades->GetCurrentWorkerAbility(*Shaft(0));
  const std::string log = RecentLog(200);
  size_t hits = 0;
  for (size_t p = log.find("outside the ability table"); p != std::string::npos;
       p = log.find("outside the ability table", p + 1))
    ++hits;
  EXPECT_EQ(hits, 1u);  // logged once per shaft, not on every read
}

TEST_F(WorkerTest, StoredLevelBelowTheTableUsesTheFirstRow) {
  abilities = {{1, 2, 1, 10, 0}, {2, 3, 1, 20, 100}};
  Prefs::SetInt(Keys::WorkerAbility(0), -4);
  Prefs::SetInt(Keys::VIRTUAL_CURRENCY, 100);
  Build();
  Seconds(0.3);
  EXPECT_EQ(Shaft(0)->workerPlayerViews.size(), 1u);
  EXPECT_EQ(Shaft(0)->levelUpText->text(), "1");
  EXPECT_TRUE(Shaft(0)->levelUpNotification->activeSelf()) << "level 2 is affordable";
}

TEST_F(WorkerTest, WalkOfThreeUnitsAtSpeedTwoTakesOneAndAHalfSeconds) {
  abilities = {{1, 2, 1, 10, 0}};
  shaftTuning.digFrom = shaftTuning.digTo = 3.0f;  // the spawn point is at x 0
  Build();
  WorkerPlayerView& w = Worker(0);
  EXPECT_TRUE(w.isMoving);  // an empty bag starts the walk in the worker's first frame
  Seconds(1.4);
  EXPECT_TRUE(w.isMoving);
  EXPECT_FALSE(w.isMining);
  Seconds(0.15);
  EXPECT_FALSE(w.isMoving);
  EXPECT_TRUE(w.isMining);
  EXPECT_NEAR(w.transform().position().x, Shaft(0)->transform().position().x + 3.0f, 1e-4);
}

TEST_F(WorkerTest, FullBagGoesToTheBoxAndTheNextCycleDrawsANewSpot) {
  abilities = {{1, 4, 1, 10, 0}};
  toolYield = 5.0f;
  liftCapacity = 0.0f;  // a lift with no room leaves the box's total as the workers made it
  shaftTuning.digFrom = 1.0f;
  shaftTuning.digTo = 4.0f;
  Build();
  WorkerPlayerView& w = Worker(0);
  const float shaftX = Shaft(0)->transform().position().x;
  std::set<float> spots;
  for (int cycle = 0; cycle < 4; ++cycle) {
    ASSERT_TRUE(w.isMoving) << cycle;
    const float spot = w.targetPosition().x;
    EXPECT_GE(spot, shaftX + 1.0f);
    EXPECT_LE(spot, shaftX + 4.0f);
    spots.insert(spot);
    ASSERT_TRUE(StepUntil([&] { return w.isMining; }));
    Strike(w);
    runner.Step();
    EXPECT_TRUE(w.isMining);  // 5 of 10: keeps digging
    Strike(w);
    runner.Step();
    EXPECT_TRUE(w.isMoving);  // exactly full: off to the box
    EXPECT_FALSE(w.isMining);
    EXPECT_NEAR(w.targetPosition().x, Box(0).transform().position().x, 1e-4);
    ASSERT_TRUE(StepUntil([&] { return BagOf(w).currentValue == 0.0f; }));
    EXPECT_FLOAT_EQ(Box(0).currentValue, 10.0f * static_cast<float>(cycle + 1));
    EXPECT_EQ(currency->totalGoldCollected, 10 * (cycle + 1));
    EXPECT_FALSE(w.isMoving);
    runner.Step();  // empty bag, both flags clear: a new walk in the next frame
  }
  EXPECT_GT(spots.size(), 1u);
  for (const std::string& label : ShownLabels())
    EXPECT_NE(label, "+5") << "workers show no pop-ups";
}

}  // namespace

namespace {

// A crew spreads over the stretch: worker k of n draws its spots in share k, cycle after cycle.
TEST_F(WorkerTest, EachWorkerOfACrewDigsInItsOwnShareOfTheStretch) {
  abilities = {{4, 2, 1, 10, 0}};
  shaftTuning.digFrom = 1.0f;
  shaftTuning.digTo = 9.0f;
  Build();
  Seconds(0.5);
  ASSERT_EQ(Shaft(0)->workerPlayerViews.size(), 4u);
  for (int round = 0; round < 5; ++round) {
    for (int k = 0; k < 4; ++k) {
      WorkerPlayerView& w = Worker(k);
      w.GoToMining();
      const float x = w.targetPosition().x;
      EXPECT_GE(x, 1.0f + 2.0f * k - 1e-4f) << "worker " << k;
      EXPECT_LE(x, 3.0f + 2.0f * k + 1e-4f) << "worker " << k;
    }
  }
}

}  // namespace
