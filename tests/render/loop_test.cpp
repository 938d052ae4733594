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

#include "engine/headless/runner.h"
#include "engine/sdl/game_loop.h"
#include "platform/app.h"
#include "tests/render/render_fixture.h"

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
