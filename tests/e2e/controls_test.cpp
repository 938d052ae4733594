// How the controls feel, played through the joystick in scene 0: a naive player reaches the
// ladder whatever he does within reason, a reversal is quick and keeps to the walkway's line, and
// the legs rest against rock.
#include "tests/e2e/mine_fixture.h"

#include <cmath>

#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/player_movement.h"
#include "platform/animation.h"
#include "platform/input.h"

namespace L = content::layout;

namespace e2e {

namespace {
float Heading() {
  const eng::Vec3 f = Player().transform().forward();
  return std::atan2(f.x, f.z) * eng::kRad2Deg;
}
}  // namespace

class Controls : public MineFixture {};

// Walk toward the "CLIMB DOWN" hint for a while, then push down as it says: every walk that ends
// with the miner's body in front of the ladder takes him down into the starting shaft.
TEST_F(Controls, PushingDownAnywhereInFrontOfTheEntranceClimbsDown) {
  const double walks[] = {0.15, 0.25, 0.35, 0.4};
  for (double walk : walks) {
    SCOPED_TRACE(testing::Message() << "walk " << walk << " s");
    Start();
    input.Stick(-1.0f, 0.0f);
    Run(walk);
    input.Stick(0.0f, -1.0f);
    EXPECT_TRUE(Until([] { return Player().climbing && Pos().y < FloorY(0) + 0.5f; }, 4.0))
        << "stuck at " << Pos().x << ", " << Pos().y;
  }
}

TEST_F(Controls, AReversalTakesUnderASixthOfASecondAndKeepsToTheLine) {
  Start();
  // Away from the ladder, toward -x, and back before he reaches the axe-and-bag board (whose
  // pop-up would hold him).
  input.Stick(1.0f, 0.0f);
  Run(0.15);
  ASSERT_NEAR(std::abs(Heading()), 90.0f, 1.0f);
  const float line = Pos().z;
  const float from = Heading();
  input.Stick(-1.0f, 0.0f);
  double turned = 0.0;
  float zDrift = 0.0f;
  ASSERT_TRUE(Until([&] { return std::abs(Heading() + from) < 2.0f; }, 1.0,
                    [&] {
                      turned += 1.0 / 60.0;
                      zDrift = std::max(zDrift, std::abs(Pos().z - line));
                    }));
  EXPECT_LE(turned, 0.15);
  EXPECT_LT(zDrift, 0.01f) << "the reversal arcs off the walkway's line";
}

TEST_F(Controls, LegsRestWhenRockBlocksTheWay) {
  Start();
  ASSERT_TRUE(ClimbDownTo(0));
  Bag().currentValue = Bag().capacity;  // full: he cannot dig, only walk into the face
  auto* move = Player().GetComponent<PlayerMovement>();
  ASSERT_TRUE(
      Until([&] { return Pos().x < L::kRockFace + 1.2f; }, 5.0, [&] { input.Stick(1.0f, 0.0f); }));
  Run(0.5);
  EXPECT_TRUE(move->blocked());
  EXPECT_EQ(Player().anim->GetFloat(AnimationHash::RunSpeed), 0.0f);
  input.Stick(-1.0f, 0.0f);
  Run(0.3);
  EXPECT_FALSE(move->blocked());
  EXPECT_GT(Player().anim->GetFloat(AnimationHash::RunSpeed), 0.5f);
}

}  // namespace e2e

namespace e2e {

// A game controller: its stick walks the miner like the keys, "A" taps the board button nearest
// him, and unplugging lets go of the stick.
TEST_F(Controls, AGameControllerSteersAndTaps) {
  Start();
  eng::Input::SetPadConnected(true);
  eng::Input::SetPadStick(eng::Vec2(-0.5f, 0.0f));  // half tilt toward the ladder
  const float x0 = Pos().x;
  Run(0.5);
  EXPECT_GT(Pos().x, x0 + 0.5f);
  eng::Input::SetPadStick(eng::Vec2(0.0f, -1.0f));
  ASSERT_TRUE(Until([] { return Pos().y < FloorY(0) + 0.5f; }, 5.0));
  eng::Input::SetPadStick(eng::Vec2(1.0f, 0.0f));
  ASSERT_TRUE(Until([] { return !Player().climbing; }, 3.0));
  eng::Input::SetPadConnected(false);
  EXPECT_EQ(eng::Input::padStick(), eng::Vec2(0.0f));
  const float x1 = Pos().x;
  Run(0.5);
  EXPECT_NEAR(Pos().x, x1, 0.3f) << "still walking after the controller went";
  const int coins = StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY);
  eng::Input::SetPadConnected(true);
  eng::Input::SetPadButton(eng::PadButton::South, true);
  Run(0.1);
  eng::Input::SetPadButton(eng::PadButton::South, false);
  Run(0.5);
  EXPECT_LT(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY), coins)
      << "the tap bought nothing at the board";
  eng::Input::SetPadConnected(false);
}

}  // namespace e2e
