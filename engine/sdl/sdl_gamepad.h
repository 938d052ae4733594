// Game controllers into eng::Input: opens every controller SDL knows, follows plugging and
// unplugging, and feeds the stick (left stick, D-pad folded in, a radial dead zone) and the
// buttons of whichever controller was used last.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

union SDL_Event;

namespace eng::sdl {

class GamepadFeeder {
 public:
  // Stick deflections below this read as rest; beyond it the range is stretched back to 0..1.
  static constexpr float kDeadZone = 0.22f;

  // Starts SDL's controller subsystem and opens the controllers already plugged in; without the
  // subsystem the feeder stays idle (one log line).
  GamepadFeeder();
  ~GamepadFeeder();
  GamepadFeeder(const GamepadFeeder&) = delete;
  GamepadFeeder& operator=(const GamepadFeeder&) = delete;

  // Handles controller events; false for events it does not use.
  bool Handle(const SDL_Event& event);

  // The stick for raw axis values in -1..1 (y down, as SDL reports it) and the D-pad's four
  // directions: the D-pad wins when held; the result has y up and length at most 1.
  static Vec2 Stick(float axisX, float axisY, bool left, bool right, bool up, bool down);

 private:
  void Open(int deviceIndex);
  void Close(int32_t instance);
  void TakeOver(int32_t instance);
  void Feed();

  bool initialised_ = false;
  std::vector<void*> opened_;  // SDL_GameController handles
  int32_t active_ = -1;        // the instance id whose input shows
  float axisX_ = 0.0f, axisY_ = 0.0f;
  bool dpad_[4] = {false, false, false, false};  // left, right, up, down
};

}  // namespace eng::sdl
