// The desktop game's main loop: opens the window, the renderer and the audio device, feeds mouse,
// touch and keyboard to eng::Input and the UI's pointer events, steps the engine once per frame,
// draws, and presents. F3 toggles the statistics overlay; closing the window or
// Application::Quit() ends the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sdl/window.h"
#include "platform/engine.h"

namespace eng::sdl {

struct GameLoopOptions {
  WindowOptions window;
  // Writes a PNG of the frame drawn once `screenshotAfter` seconds of real game time have passed,
  // then ends the loop (when quitAfterScreenshot).
  std::string screenshotPath;
  double screenshotAfter = 0.0;
  bool quitAfterScreenshot = true;
  bool audio = true;         // false: no audio device, the mixer runs silently
  bool showStats = false;    // start with the F3 overlay on
  float renderScale = 1.0f;  // the 3-D scene's share of the window's size (Renderer::renderScale)
  // Multisampling (window.msaaSamples) is left off where the GL renderer is a software rasteriser
  // (Renderer::softwareRasteriser), which pays for every sample on the CPU, unless this is set.
  bool msaaEvenInSoftware = false;
  int64_t maxFrames = 0;  // stop after this many frames (0: until quit)
  // Print the system's monotonic clock (CLOCK_MONOTONIC, nanoseconds) once the first frame has
  // been handed to the display: another process can time the whole start from it.
  bool printFirstFrame = false;
  // Called once the first frame is on the screen: work the first frame does not need.
  std::function<void()> onFirstFrame;
  // Runs as soon as the window is open, before anything else: a program opens the player's files
  // here, so that a run with no display to show a window on touches none of them. A status other
  // than kExitOk ends the loop with it.
  std::function<int()> onWindowOpen;
  // Runs once the window is open and Screen has its size, before the first frame (load the scene).
  std::function<void()> onStart;
  // Sees every press and release of a pointer (the mouse or a finger) as it goes to the UI, in
  // screen pixels from the bottom left.
  std::function<void(int pointer, const Vec2& position, bool down)> onPointer;
  // Runs before each frame, once its input has been fed, with the length the frame will have.
  std::function<void(float frameSeconds)> beforeFrame;

  // Takes the options it knows out of `args` (leaving the rest for the program):
  //   --screenshot FILE  --after SECONDS  --size WxH  --frames N  --no-audio  --no-vsync
  //   --msaa  --no-msaa  --stats  --render-scale S
  // False, with a message in `error`, on a missing or malformed value (another option where a
  // value belongs counts as missing).
  bool ParseArgs(std::vector<std::string>& args, std::string* error);
  static const char* Usage();
};

// Exit statuses of RunGameLoop.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no GL context, screenshot not written
inline constexpr int kExitNoDisplay = 2;

// Runs until quit; returns the process exit status. Prints Window::NoDisplayMessage() to stderr
// and returns kExitNoDisplay when there is no display to open a window on.
int RunGameLoop(Engine& engine, const GameLoopOptions& options);

}  // namespace eng::sdl
