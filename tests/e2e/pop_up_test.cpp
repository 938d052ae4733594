// The modal pop-up in scene 0, pressed through the screen the way a player presses it: it starts
// hidden, its dimmer keeps the joystick from the finger while it is up, and its buttons answer
// taps.
#include "tests/e2e/mine_fixture.h"

#include "platform/ui.h"
#include "ui/pop_up.h"

namespace e2e {

namespace {
// Screen fractions (from the top-left) of a screen UI object's centre.
eng::Vec2 TapPoint(eng::GameObject& o) {
  eng::Canvas::ForceUpdateCanvases();
  eng::Vec3 p = o.transform().position();
  return {p.x / static_cast<float>(eng::Screen::width()),
          1.0f - p.y / static_cast<float>(eng::Screen::height())};
}
}  // namespace

class PopUpInScene : public MineFixture {};

TEST_F(PopUpInScene, HoldsTheJoystickWhileUpAndAnswersItsButtons) {
  Start();
  Frame();
  PopUp* popUp = PopUp::Instance.get();
  ASSERT_TRUE(popUp);
  EXPECT_FALSE(popUp->canvas->activeSelf());
  EXPECT_FALSE(popUp->IsOpen());

  int yes = 0, no = 0;
  popUp->Open(
      "", "ARE YOU SURE YOU WANT TO EXIT??", "YES", "NO", false, [&](bool) { ++yes; },
      [&](bool) { ++no; });
  Run(0.5);
  ASSERT_TRUE(popUp->IsOpen());
  // A finger on the lower screen lands on the dimmer: the miner stays where he is.
  const eng::Vec3 before = Pos();
  input.Stick(-1.0f, 0.0f);
  Run(1.0);
  input.Release();
  Run(0.1);
  EXPECT_LT(std::abs(Pos().x - before.x), 0.05f) << "the miner walked under the pop-up";

  const eng::Vec2 tap = TapPoint(popUp->cancel->transform().Find("Face")->gameObject());
  input.Tap(tap.x, tap.y);
  Run(0.6);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_FALSE(popUp->canvas->activeSelf());

  // Closed, the same finger walks the miner again.
  input.Stick(-1.0f, 0.0f);
  Run(1.0);
  input.Release();
  EXPECT_GT(std::abs(Pos().x - before.x), 0.5f);
}

}  // namespace e2e
