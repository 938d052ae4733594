// The floating joystick through real pointer events: where it appears, the direction, and the
// knob distance that sets the walking speed.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "engine/headless/game_runner.h"
#include "mine/virtual_joystick.h"
#include "platform/input.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

using namespace eng;

namespace {
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    BuildScope([&] {
      RectTransform& canvasRt = CreateUIObject("canvas");
      canvasRt.gameObject().AddComponent<Canvas>();
      RectTransform& area = CreateUIObject("area", &canvasRt.transform());
      area.Stretch();
      area.gameObject().AddComponent<Image>().color = Color(0, 0, 0, 0);
      stick = &area.gameObject().AddComponent<VirtualJoystick>();
      RectTransform& js = CreateUIObject("jstick", &area.transform());
      RectTransform& bg = CreateUIObject("bg", &js.transform());
      bg.SetSizeDelta(Vec2(300, 300));
      Image& bgImg = bg.gameObject().AddComponent<Image>();
      bgImg.raycastTarget = false;
      RectTransform& knob = CreateUIObject("knob", &bg.transform());
      knob.SetSizeDelta(Vec2(120, 120));
      Image& knobImg = knob.gameObject().AddComponent<Image>();
      knobImg.raycastTarget = false;
      stick->bgImg = &bgImg;
      stick->jsImg = &knobImg;
      stick->jstick = &js.gameObject();
    });
    runner.Step();
  }
  EventSystem& ui() { return runner.modules().ui; }
  GameRunner runner;
  VirtualJoystick* stick = nullptr;
};
}  // namespace

TEST_F(JoystickTest, KnobDistanceInUnitsOf33Pixels) {
  const Vec2 press(400, 600);
  ui().PointerDown(0, press);
  runner.Step();
  EXPECT_TRUE(stick->down);
  EXPECT_EQ(stick->InputDirection, Vec3(0.0f));  // the first event only places the stick
  // 15 px right of the centre of a 300 px ring: direction 0.1, knob 10 px out.
  ui().PointerMove(0, press + Vec2(15, 0));
  runner.Step();
  ui().PointerMove(0, press + Vec2(15.2f, 0));
  runner.Step();
  EXPECT_NEAR(stick->InputDirection.x, 0.1f, 0.01f);
  EXPECT_NEAR(stick->distance, 10.0f / 33.0f, 0.02f);
  // Far out: the direction is capped at length 1 and the knob stands 100 px out (d about 3).
  ui().PointerMove(0, press + Vec2(0, 400));
  runner.Step();
  ui().PointerMove(0, press + Vec2(0, 401));
  runner.Step();
  EXPECT_NEAR(glm::length(stick->InputDirection), 1.0f, 1e-4f);
  EXPECT_NEAR(stick->InputDirection.z, 1.0f, 1e-3f);
  EXPECT_NEAR(stick->distance, 100.0f / 33.0f, 0.05f);
  ui().PointerUp(0, press + Vec2(0, 401));
  runner.Step();
  EXPECT_FALSE(stick->down);
  EXPECT_EQ(stick->InputDirection, Vec3(0.0f));
  EXPECT_EQ(stick->jsImg->GetComponent<RectTransform>()->anchoredPosition(), Vec2(0.0f));
}

TEST_F(JoystickTest, KeyboardHoldSteersAtFullDistance) {
  stick->HoldDirection(Vec2(-1, 0));
  EXPECT_TRUE(stick->held());
  EXPECT_EQ(stick->InputDirection, Vec3(-1, 0, 0));
  EXPECT_FLOAT_EQ(stick->distance, 1.0f);
  stick->ReleaseHold();
  EXPECT_EQ(stick->InputDirection, Vec3(0.0f));
}
