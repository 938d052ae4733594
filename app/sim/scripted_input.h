// Scripted input that plays the way a player does. Holding the stick is a finger put down on the
// joystick's area and dragged to the deflected point, moved a fraction of a pixel every frame so
// the drag keeps reporting; releasing lifts it. Every pointer change goes both to eng::Input (the
// primary button and position) and to the UI's event system. A tap is a press and release at a
// point of the screen; a key is pressed for one frame.
#pragma once

#include <functional>
#include <vector>

#include "app/sim/sim_options.h"
#include "platform/math.h"

namespace sim {

class ScriptedInput {
 public:
  explicit ScriptedInput(std::vector<Command> commands = {});

  // Call before each frame with the game time at which it starts: applies the commands that are
  // due, then feeds this frame's pointer move.
  void BeforeFrame(double gameSeconds);

  // The commands themselves (tests drive these directly); they take effect in the next
  // BeforeFrame.
  void Stick(float x, float z);  // |(x, z)| <= 1
  void Release();
  // (fx, fy): fractions of the screen's width and height from its top-left corner. A tap lifts
  // the finger off the stick first.
  void Tap(float fx, float fy);
  void Key(int code);

  // Sees every press and release this input makes, as the game's window would report them.
  std::function<void(const eng::Vec2& position, bool down)> onPointer;

  bool holding() const { return holding_; }  // the finger is on the stick
  eng::Vec2 stick() const { return direction_; }
  size_t pending() const { return commands_.size() - next_; }

 private:
  bool PressStick();
  void Lift();  // the finger off the screen
  void Feed();

  std::vector<Command> commands_;
  size_t next_ = 0;
  bool wantHold_ = false;
  bool holding_ = false;
  bool dragStarted_ = false;
  eng::Vec2 direction_{0.0f};
  eng::Vec2 anchor_{0.0f};
  eng::Vec2 last_{0.0f};
  float reach_ = 80.0f;  // screen pixels from the anchor to full deflection
  int frame_ = 0;
  std::vector<int> keysUp_;
};

}  // namespace sim
