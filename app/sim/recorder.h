// Writes what a player does as a simulator script, as the game runs: the seed, the screen and the
// stored values at the start, then the joystick as it is held (from a finger or from the keys),
// taps on anything but the joystick, the other keys pressed, and the length of every frame. The
// simulator replays the file (`goldshaft-sim --script FILE`) to the same outcome.
//
//   Recorder r;
//   r.Open(path, &error);
//   r.Start(seed, width, height, storedValues);  // before the scene loads
//   r.BeforeFrame(gameSeconds, frameSeconds);    // every frame, once its input is in
//   r.Finish();
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "platform/math.h"

namespace sim {

class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Creates (or empties) the file. False with *error when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  void Start(uint64_t seed, int width, int height, const std::vector<PrefValue>& stored);
  // Every press and release of a pointer, as it goes to the UI (screen pixels, bottom left).
  void Pointer(const eng::Vec2& position, bool down);
  // Call before each frame with the game time it starts at and its length, after the frame's input
  // has reached eng::Input and the UI.
  void BeforeFrame(double gameSeconds, float frameSeconds);
  // Writes what is still pending and closes the file; false if any write failed.
  bool Finish();
  bool open() const { return file_ != nullptr; }

 private:
  void Line(const std::string& text);
  void EndFrames();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  // The joystick as last written.
  bool holding_ = false;
  eng::Vec2 stick_{0.0f};
  // A press that did not land on the joystick: a tap once it lifts, written with the next frame.
  bool pressed_ = false;
  bool pressOnStick_ = false;
  eng::Vec2 pressAt_{0.0f};
  std::vector<eng::Vec2> taps_;
  std::vector<bool> keysHeld_;
  // The current run of equal frame lengths.
  double runStart_ = 0.0;
  float runSeconds_ = 0.0f;
  int64_t runCount_ = 0;
  double lastFlush_ = 0.0;
  int64_t frames_ = 0;
  double previousStart_ = 0.0;
};

}  // namespace sim
