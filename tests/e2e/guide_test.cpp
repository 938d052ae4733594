// The first walk-through and the bag gauge as the player meets them: "DIG GOLD" waits for the
// player's own full bag whatever the workers deliver meanwhile, and the gauge over the miner's
// head empties with the bag.
#include "tests/e2e/mine_fixture.h"

#include "mine/gold_loader_view.h"
#include "mine/self_player_view.h"
#include "platform/ui.h"
#include "upgrades/tutorial_controller.h"

namespace e2e {

namespace {
bool StepShown(int step) {
  return mine::Tutorial()->cycles.at(0)->tutorialIndicatorList.at(step)->activeSelf();
}
float Gauge() { return Player().GetComponent<SelfPlayerView>()->goldLoaderView->image->fillAmount; }
}  // namespace

class Guide : public MineFixture {};

TEST_F(Guide, HintsFollowThePlayersOwnDiggingAndTheGaugeTheBag) {
  Start();
  ASSERT_TRUE(ClimbDownTo(0));
  ASSERT_TRUE(StepShown(1)) << "DIG GOLD after the ladder";
  // The workers fill their bags and the lift takes their gold: the guide still says to dig.
  ASSERT_TRUE(Until([] { return Lift().currentValue > 0.0f; }, 60.0));
  Run(2.0);
  EXPECT_TRUE(StepShown(1));
  EXPECT_FALSE(StepShown(2));
  EXPECT_EQ(Bag().currentValue, 0.0f);

  // The player's own full bag moves it on to EMPTY BAG; the gauge shows the full bag.
  ASSERT_TRUE(Until([] { return Bag().currentValue == Bag().capacity; }, 30.0,
                    [&] { input.Stick(1.0f, 0.0f); }));
  input.Release();
  Run(0.1);
  EXPECT_FALSE(StepShown(1));
  EXPECT_TRUE(StepShown(2));
  EXPECT_FLOAT_EQ(Gauge(), 1.0f);

  // Into the box: the gauge empties with the bag.
  ASSERT_TRUE(
      Until([] { return Bag().currentValue == 0.0f; }, 10.0, [&] { input.Stick(-1.0f, 0.0f); }));
  input.Release();
  Run(0.1);
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
  EXPECT_TRUE(StepShown(3)) << "SELL! once the bag is in the box";
}

}  // namespace e2e
