// Polled input: per-frame press and release edges whether fed by the device or by a script, the
// held direction, and the device events turned into Input state and UI pointers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/sdl/sdl_gamepad.h"
#include "engine/sdl/sdl_input.h"
#include "platform/input.h"
#include "tests/render/render_fixture.h"
#include "tests/render/test_pad.h"

using namespace eng;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  HeadlessRunner runner;
};

TEST_F(InputTest, PressAndReleaseShowForOneFrame) {
  runner.Step();
  Input::SetKey('K', true);  // upper case folds to 'k'
  EXPECT_FALSE(Input::GetKeyDown('k')) << "seen from the next frame on";
  runner.Step();
  EXPECT_TRUE(Input::GetKeyDown('k'));
  EXPECT_TRUE(Input::GetKey('k'));
  Input::SetKey('k', true);  // key repeat is no new press
  runner.Step();
  EXPECT_FALSE(Input::GetKeyDown('k'));
  EXPECT_TRUE(Input::GetKey('k'));
  Input::SetKey('k', false);
  runner.Step();
  EXPECT_TRUE(Input::GetKeyUp('k'));
  EXPECT_FALSE(Input::GetKey('k'));
  runner.Step();
  EXPECT_FALSE(Input::GetKeyUp('k'));
  EXPECT_FALSE(Input::GetKeyDown(Key::F3));
  EXPECT_FALSE(Input::GetKey(-1));
  EXPECT_FALSE(Input::GetKey(Key::Count));
}

// A component pressing a key in its Update, like a scripted input: seen in the next frame.
struct Presser : Component {
  int frame = 0;
  std::vector<bool> seen;
  void Update() override {
    seen.push_back(Input::GetKeyDown(Key::Escape));
    if (++frame == 2) Input::SetKey(Key::Escape, true);
  }
};

TEST_F(InputTest, InputFedDuringAFrameShowsInTheNext) {
  auto& p = CreateObject("p").AddComponent<Presser>();
  runner.Step(4);
  EXPECT_EQ(p.seen, (std::vector<bool>{false, false, true, false}));
}

TEST_F(InputTest, MouseButtonEdgesAndPosition) {
  runner.Step();
  Input::SetMousePosition(Vec2(10.0f, 20.0f));
  Input::SetMouseButton(0, true);
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), Vec2(10.0f, 20.0f));
  // Pressed and released between two frames: both edges show, the button is up.
  Input::SetMouseButton(0, false);
  runner.Step();
  Input::SetMouseButton(1, true);
  Input::SetMouseButton(1, false);
  runner.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, DirectionFromLettersAndArrows) {
  struct Case {
    std::vector<int> keys;
    Vec2 direction;
  };
  const Case cases[] = {
      {{}, Vec2(0, 0)},
      {{'w'}, Vec2(0, 1)},
      {{Key::DownArrow}, Vec2(0, -1)},
      {{'a', Key::UpArrow}, Vec2(-1, 1)},
      {{'d', Key::RightArrow}, Vec2(1, 0)},  // both of one side count once
      {{'a', 'd'}, Vec2(0, 0)},              // opposite sides cancel
  };
  for (const Case& c : cases) {
    Input::Reset();
    for (int k : c.keys) Input::SetKey(k, true);
    runner.Step();
    EXPECT_EQ(Input::direction(), c.direction) << c.keys.size() << " keys";
  }
}

// Device events need a window for the pixel scale; keys and pointers arrive as the game sees them.
class FeederTest : public rt::RenderTest {
 protected:
  void SetUp() override {
    rt::RenderTest::SetUp();
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    rt::RenderTest::TearDown();
  }
};

TEST_F(FeederTest, KeyCodes) {
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_k), 'k');
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_3), '3');
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_F3), Key::F3);
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_ESCAPE), Key::Escape);
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_AC_BACK), Key::Escape);
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_LEFT), Key::LeftArrow);
  EXPECT_EQ(sdl::InputFeeder::KeyCode(SDLK_CAPSLOCK), 0);
}

TEST_F(FeederTest, MouseAndFingersBecomePointers) {
  std::vector<std::string> got;
  auto rec = [&](const char* what) {
    return [&got, what](int id, const Vec2& p) {
      got.push_back(std::string(what) + " " + std::to_string(id) + " " +
                    std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)));
    };
  };
  sdl::PointerSink sink{rec("down"), rec("move"), rec("up"),
                        [&](int id) { got.push_back("cancel " + std::to_string(id)); },
                        [&](int id, const Vec2&, const Vec2& wheel) {
                          got.push_back("scroll " + std::to_string(id) + " " +
                                        std::to_string(static_cast<int>(wheel.y)));
                        }};
  sdl::InputFeeder feeder(sink);
  const int w = window_->drawableWidth(), h = window_->drawableHeight();

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 0;  // top row of the window
  EXPECT_TRUE(feeder.Handle(e, *window_));
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(static_cast<int>(Input::mousePosition().y), h - 1) << "bottom-left origin";

  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  feeder.Handle(e, *window_);
  e.tfinger.fingerId = 78;
  feeder.Handle(e, *window_);
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  feeder.Handle(e, *window_);
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 79;  // takes the freed pointer 0
  feeder.Handle(e, *window_);

  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling: the wheel reads as up
  feeder.Handle(e, *window_);

  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feeder.Handle(e, *window_);
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  const std::string fx = std::to_string(w / 2), fy = std::to_string(h * 3 / 4);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "down -1 10," + std::to_string(h - 1),
                     "down 0 " + fx + "," + fy,
                     "down 1 " + fx + "," + fy,
                     "up 0 " + fx + "," + fy,
                     "down 0 " + fx + "," + fy,
                     "scroll -1 2",
                     "cancel -1",
                     "cancel 0",
                     "cancel 1",
                 }));
}

// Game code that reads mouse button 0 (the player's steering) works with a finger: the first
// finger down presses it and moves the mouse until it lifts; a second finger changes nothing.
TEST_F(FeederTest, TheFirstFingerIsAlsoTheMouse) {
  sdl::InputFeeder feeder;
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  auto finger = [&](uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    feeder.Handle(e, *window_);
  };
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f);  // a second finger
  finger(SDL_FINGERMOTION, 6, 0.2f, 0.2f);
  finger(SDL_FINGERMOTION, 5, 0.75f, 0.25f);
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(static_cast<int>(Input::mousePosition().x), w * 3 / 4);
  EXPECT_EQ(static_cast<int>(Input::mousePosition().y), h * 3 / 4);
  finger(SDL_FINGERUP, 6, 0.2f, 0.2f);
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the other finger lifting keeps the press";
  finger(SDL_FINGERUP, 5, 0.75f, 0.25f);
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // the next touch is the mouse again
  runner_->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace

namespace {

// A game controller's events: the left stick past its dead zone, the D-pad winning over the
// stick, buttons with their edges, and unplugging letting go of everything.
TEST_F(InputTest, GameControllerEventsDriveThePadState) {
  using sdl::GamepadFeeder;
  struct StickCase {
    float x, y;
    bool left, right, up, down;
    Vec2 want;
  };
  const StickCase sticks[] = {
      {0.1f, -0.15f, false, false, false, false, {0.0f, 0.0f}},      // resting drift
      {1.0f, 0.0f, false, false, false, false, {1.0f, 0.0f}},        // full right
      {0.0f, -1.0f, false, false, false, false, {0.0f, 1.0f}},       // SDL's y points down
      {0.61f, 0.0f, false, false, false, false, {0.5f, 0.0f}},       // half past the dead zone
      {1.0f, 0.0f, true, false, false, true, {-0.7071f, -0.7071f}},  // the D-pad wins
  };
  for (const StickCase& c : sticks) {
    const Vec2 got = GamepadFeeder::Stick(c.x, c.y, c.left, c.right, c.up, c.down);
    EXPECT_NEAR(got.x, c.want.x, 0.01f) << c.x << ", " << c.y;
    EXPECT_NEAR(got.y, c.want.y, 0.01f) << c.x << ", " << c.y;
  }

  GamepadFeeder pads;
  runner.Step();
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 7;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -32767;
  EXPECT_TRUE(pads.Handle(e));
  EXPECT_NEAR(Input::padStick().x, -1.0f, 1e-3f);
  EXPECT_NEAR(Input::heldStick().x, -1.0f, 1e-3f) << "the pad steers when no key is held";
  Input::SetKey('d', true);
  EXPECT_EQ(Input::heldStick(), Vec2(1.0f, 0.0f)) << "held keys win";
  Input::SetKey('d', false);

  e = SDL_Event{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 7;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  pads.Handle(e);
  runner.Step();
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::South));
  EXPECT_TRUE(Input::GetPadButton(PadButton::South));
  runner.Step();
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::South));

  e = SDL_Event{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = 7;
  pads.Handle(e);
  EXPECT_FALSE(Input::padConnected());
  EXPECT_EQ(Input::padStick(), Vec2(0.0f));
  EXPECT_FALSE(Input::GetPadButton(PadButton::South));
}

}  // namespace

namespace {

// A controller plugged in while the game runs, through SDL itself: a virtual controller attached
// after the feeder started arrives as a device, its stick and A button reach the pad state, and
// unplugging it lets go of what it held.
TEST_F(InputTest, AControllerPluggedInDuringPlaySteersAndTaps) {
  sdl::GamepadFeeder pads;
  auto pump = [&] {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) pads.Handle(e);
    runner.Step();
  };
  pump();
  ASSERT_FALSE(Input::padConnected()) << "a controller was plugged in before the test";
  const int device = gstest::PlugInTestPad();
  ASSERT_GE(device, 0) << SDL_GetError();
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  pump();
  EXPECT_TRUE(Input::padConnected()) << "the controller plugged in is not seen";
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(stick, nullptr) << "the controller plugged in was not opened";

  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  pump();
  EXPECT_NEAR(Input::heldStick().x, -1.0f, 1e-3f) << "its stick does not steer";
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::South)) << "its A does not tap";
  pump();
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::South));

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  pump();
  EXPECT_FALSE(Input::padConnected()) << "unplugged, the controller is still seen";
  EXPECT_EQ(Input::heldStick(), Vec2(0.0f)) << "unplugged, its stick still steers";
  EXPECT_FALSE(Input::GetPadButton(PadButton::South));
}

}  // namespace
