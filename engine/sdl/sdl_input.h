// Device events into eng::Input and the UI's pointer events. The mouse is pointer -1 (its left
// button presses; moves without a button are hover only); each finger is pointer 0, 1, ... in the
// order it touched. A finger that touches while nothing else presses is also mouse button 0 and
// the mouse position until it lifts, so game code that reads the mouse works on touch screens.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"

union SDL_Event;

namespace eng::sdl {

class Window;

// Where pointer presses, drags and releases go (pixels, bottom-left origin).
struct PointerSink {
  std::function<void(int id, const Vec2& position)> down;
  std::function<void(int id, const Vec2& position)> move;
  std::function<void(int id, const Vec2& position)> up;
  std::function<void(int id)> cancel;  // focus lost while held: ends without a click
  std::function<void(int id, const Vec2& position, const Vec2& wheel)> scroll;  // steps, y up
};

class InputFeeder {
 public:
  static constexpr int kMousePointer = -1;

  explicit InputFeeder(PointerSink sink = {}) : sink_(std::move(sink)) {}
  // Handles keyboard, mouse, touch and focus events; false for events it does not use.
  bool Handle(const SDL_Event& event, const Window& window);
  // eng::Input key code of an SDL key code, or 0.
  static int KeyCode(int32_t sdlKey);

 private:
  Vec2 MousePixels(int x, int y, const Window& window) const;
  int FingerPointer(int64_t finger, bool create);
  void ReleaseAll();

  PointerSink sink_;
  bool mouseDown_ = false;
  std::vector<int64_t> fingers_;  // index = pointer id; -1 marks a free slot
  int mouseFinger_ = -1;          // the pointer id of the finger that is the mouse, or -1
};

}  // namespace eng::sdl
