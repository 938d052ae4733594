// One headless run of the game: the engine with every module the game needs (UI events, physics,
// tweens, silent audio, screen capture), scene 0 loaded from the registered content, frames of a
// fixed length, the CPU time of each frame, and the coins the lift's sales have brought.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/sim/frame_costs.h"
#include "engine/headless/game_runner.h"
#include "platform/event.h"

namespace eng {
class ScreenCaptureModule;
class HapticsBackend;
}  // namespace eng

namespace sim {

class Session {
 public:
  // The default screen, a phone held upright.
  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;

  // The preference store in use is whatever eng::Prefs has installed. The screen's canvases lay
  // out for width x height pixels.
  Session(uint64_t seed, int fps, int width = kDefaultWidth, int height = kDefaultHeight);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Registers the content (once per process) and builds scene 0 now.
  void LoadScene0();
  // One frame of 1/fps seconds; its thread CPU time is recorded.
  void Step();
  // Frames until `seconds` of game time have passed since the start.
  void RunFor(double seconds);

  eng::Engine& engine() { return runner_.engine(); }
  eng::GameRunner& runner() { return runner_; }
  int fps() const { return fps_; }
  int64_t frames() const { return frames_; }
  // Game seconds so far (a frame is at most 1/3 s, so very low frame rates run slower).
  double seconds() const { return eng::Time::time(); }
  const FrameCosts& frameCosts() const { return frameCosts_; }
  void ClearFrameTimes() { frameCosts_.Clear(); }
  // Coins credited by selling the lift's loads since this session started.
  int64_t coinsEarned() const { return coinsEarned_; }

 private:
  eng::GameRunner runner_;
  std::unique_ptr<eng::ScreenCaptureModule> capture_;
  int fps_;
  int64_t frames_ = 0;
  FrameCosts frameCosts_;  // bounded, however long the run
  int64_t coinsEarned_ = 0;
  eng::Connection purchases_;
  std::unique_ptr<eng::HapticsBackend> haptics_;  // a headless run has no motor to report to
};

// Seconds of CPU time this thread has used.
double ThreadCpuSeconds();

}  // namespace sim
