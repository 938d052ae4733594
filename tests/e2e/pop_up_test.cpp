// The modal pop-up in scene 0, pressed through the screen the way a player presses it: it starts
// hidden, its dimmer keeps the joystick and the buttons under it from the finger while it is up,
// and its own buttons, found in the report's list, answer taps.
#include "tests/e2e/mine_fixture.h"

#include "app/sim/report.h"
#include "ui/pop_up.h"

namespace e2e {

class PopUpInScene : public MineFixture {};

TEST_F(PopUpInScene, HoldsTheJoystickWhileUpAndAnswersItsButtons) {
  Start();
  Frame();
  PopUp* popUp = PopUp::Instance.get();
  ASSERT_TRUE(popUp);
  EXPECT_FALSE(popUp->canvas->activeSelf());
  EXPECT_FALSE(popUp->IsOpen());
  sim::Report before = sim::Collect(*session);
  EXPECT_EQ(before.popup, "");
  ASSERT_TRUE(sim::FindButton(before.buttons, "NEW SHAFT"));

  int yes = 0, no = 0;
  popUp->Open(
      "", "ARE YOU SURE YOU WANT TO EXIT??", "YES", "NO", false, [&](bool) { ++yes; },
      [&](bool) { ++no; });
  Run(0.5);
  ASSERT_TRUE(popUp->IsOpen());
  // Only the pop-up's own buttons can be pressed now.
  sim::Report open = sim::Collect(*session);
  EXPECT_EQ(open.popup, PopUp::kLayerName);
  std::vector<std::string> pressable;
  for (const sim::ScreenButton& b : open.buttons) pressable.push_back(b.labels.at(0));
  EXPECT_EQ(pressable, (std::vector<std::string>{"YES", "NO"}));
  // A finger on the lower screen lands on the dimmer: the miner stays where he is.
  const eng::Vec3 start = Pos();
  input.Stick(-1.0f, 0.0f);
  Run(1.0);
  input.Release();
  Run(0.1);
  EXPECT_LT(std::abs(Pos().x - start.x), 0.05f) << "the miner walked under the pop-up";

  const sim::ScreenButton* noButton = sim::FindButton(open.buttons, "NO");
  ASSERT_TRUE(noButton);
  input.Tap(noButton->center.x, noButton->center.y);
  Run(0.6);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_FALSE(popUp->canvas->activeSelf());
  EXPECT_EQ(sim::Collect(*session).popup, "");

  // Closed, the same finger walks the miner again.
  input.Stick(-1.0f, 0.0f);
  Run(1.0);
  input.Release();
  EXPECT_GT(std::abs(Pos().x - start.x), 0.5f);
}

}  // namespace e2e
