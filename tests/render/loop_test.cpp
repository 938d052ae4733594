// The desktop loop: its command-line options, a screenshot run that writes a PNG of a drawn frame
// and ends by itself, and the clear refusal when there is no display.
#include <gtest/gtest.h>

#include "tests/support/env_scope.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "content/register.h"
#include "engine/headless/game_runner.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/sdl/game_loop.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "mine/player_view.h"
#include "platform/app.h"
#include "platform/input.h"
#include "tests/render/render_fixture.h"
#include "tests/render/test_pad.h"
#include "tests/support/game_scope.h"

using namespace eng;

namespace {

TEST(LoopOptions, ParseKnownOptionsAndLeaveTheRest) {
  sdl::GameLoopOptions o;
  std::vector<std::string> args = {"--data-dir", "d",      "--screenshot", "s.png",      "--after",
                                   "2.5",        "--size", "300x600",      "--no-audio", "--stats",
                                   "--frames",   "9",      "--no-vsync"};
  std::string error;
  ASSERT_TRUE(o.ParseArgs(args, &error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"--data-dir", "d"}));
  EXPECT_EQ(o.screenshotPath, "s.png");
  EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
  EXPECT_EQ(o.window.width, 300);
  EXPECT_EQ(o.window.height, 600);
  EXPECT_FALSE(o.audio);
  EXPECT_TRUE(o.showStats);
  EXPECT_EQ(o.maxFrames, 9);
  EXPECT_FALSE(o.window.vsync);
}

TEST(LoopOptions, RejectMalformedValues) {
  const std::vector<std::vector<std::string>> bad = {
      {"--screenshot"},  {"--after", "-1"}, {"--after", "soon"}, {"--size", "300"},
      {"--size", "0x0"}, {"--size", "ax9"}, {"--frames", "0"},   {"--frames", "2.5"},
  };
  for (auto args : bad) {
    sdl::GameLoopOptions o;
    std::string error;
    EXPECT_FALSE(o.ParseArgs(args, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// With no display at all, a screenshot run still draws (offscreen) and writes its picture.
TEST(GameLoop, ScreenshotRunWritesAPngAndEnds) {
  EnvScope display("DISPLAY", std::nullopt);
  EnvScope wayland("WAYLAND_DISPLAY", std::nullopt);
  EnvScope video("SDL_VIDEODRIVER", std::nullopt);
  HeadlessRunner runner;
  rt::AddCamera(Vec3(0.0f, 2.0f, -5.0f), Vec3(0.0f));
  rt::AddMesh(nullptr, Primitives::Box(), Vec3(0.0f), Color(0.8f, 0.3f, 0.1f, 1.0f));
  sdl::GameLoopOptions o;
  o.window.width = 180;
  o.window.height = 320;
  o.audio = false;
  o.screenshotPath = ::testing::TempDir() + "loop_screenshot.png";
  o.screenshotAfter = 0.1;
  o.maxFrames = 600;  // a safety net; the screenshot ends the run long before
  bool started = false;
  o.onStart = [&] {
    started = true;
    rt::PinGlDrivers();
  };
  std::remove(o.screenshotPath.c_str());

  EXPECT_EQ(sdl::RunGameLoop(runner.engine(), o), sdl::kExitOk);
  EXPECT_TRUE(started);
  EXPECT_GE(Time::unscaledTime(), 0.1);
  EXPECT_LT(Time::frameCount(), 600);
  EXPECT_EQ(Screen::width(), 180);
  std::ifstream f(o.screenshotPath, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // The IHDR chunk: width and height, big-endian.
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 180u);
  EXPECT_EQ(be32(20), 320u);
}

TEST(GameLoop, NoDisplayExitsWithStatusTwoAndSaysHowToRun) {
  const std::optional<std::string> drivers[] = {std::nullopt, std::string("x11")};
  for (const auto& driver : drivers) {
    EnvScope display("DISPLAY", std::nullopt);
    EnvScope wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvScope video("SDL_VIDEODRIVER", driver);
    HeadlessRunner runner;
    sdl::GameLoopOptions o;
    o.audio = false;
    ::testing::internal::CaptureStderr();
    const int status = sdl::RunGameLoop(runner.engine(), o);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, sdl::kExitNoDisplay) << driver.value_or("(default)");
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    EXPECT_NE(err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << err;
  }
}

}  // namespace

namespace {

// The game running in its own loop, a controller plugged in while it runs: the loop opens it as
// it arrives, and its stick starts the game from the menu and walks the miner.
TEST(GameLoop, AControllerPluggedInDuringPlayWalksTheMiner) {
  EnvScope video("SDL_VIDEODRIVER", std::string("offscreen"));
  // An offscreen window never has the input focus, and SDL holds back a controller's input from
  // a game whose window is not in front, as a desktop expects; here it has to come through.
  EnvScope background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", std::string("1"));
  eng::MemoryPrefs store;
  gstest::GameScope scope{store};
  GameRunner runner;
  sdl::GameLoopOptions o;
  o.window.width = 270;
  o.window.height = 480;
  o.window.vsync = false;
  o.audio = false;
  o.maxFrames = 150;
  o.onStart = [&] {
    rt::PinGlDrivers();
    content::RegisterAll();
    runner.engine().LoadSceneNow(0);
  };
  int frame = 0, device = -1;
  float startX = 0.0f;
  o.beforeFrame = [&](float) {
    PlayerView* player =
        mine::Locator() ? mine::Locator()->playerController->selfPlayer.get() : nullptr;
    if (++frame == 30) {
      ASSERT_FALSE(Input::padConnected()) << "a controller was plugged in before the test";
      ASSERT_NE(player, nullptr);
      startX = player->transform().position().x;
      device = gstest::PlugInTestPad();
      ASSERT_GE(device, 0) << SDL_GetError();
    }
    if (frame == 32) {
      EXPECT_TRUE(Input::padConnected()) << "the controller plugged in is not seen";
      SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
      ASSERT_NE(stick, nullptr) << "the controller plugged in was not opened";
      SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);  // full left
    }
  };
  EXPECT_EQ(sdl::RunGameLoop(runner.engine(), o), sdl::kExitOk);
  PlayerView* player = mine::Locator()->playerController->selfPlayer.get();
  ASSERT_NE(player, nullptr);
  // Pushing left walks toward +x.
  EXPECT_GT(player->transform().position().x, startX + 1.0f) << "the controller did not walk him";
  if (device >= 0) SDL_JoystickDetachVirtual(device);
  runner.engine().Clear();
}

}  // namespace
