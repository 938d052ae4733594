// SDL events to game input.
#include "engine/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/sdl/window.h"
#include "platform/input.h"

namespace eng::sdl {

// Translates SDL keyboard, mouse, touch and focus events into Input state and PointerSink calls.
// Handle does the dispatch, with MousePixels and FingerPointer turning SDL's coordinates and
// finger ids into bottom-left pixels and small pointer ids. The mouse and the fingers share the
// state that decides who acts as mouse button 0, so presses and releases must stay paired.
// ReleaseAll ends everything held when the window loses focus.
int InputFeeder::KeyCode(int32_t k) {
  if (k >= SDLK_a && k <= SDLK_z) return k;
  // The range stops short of 127, which is SDLK_DELETE and has its own case below.
  if (k >= 32 && k < 127) return k;  // digits, space and punctuation are their ASCII codes
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key::F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // the phone's back key
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return 0;
  }
}

// The half aims at the middle of a window point, and y is flipped. With a 960-point window drawn
// 1920 pixels high, y = 0 gives 1920 - 0.5 * 2 = 1919 and y = 959 gives 1.
Vec2 InputFeeder::MousePixels(int x, int y, const Window& window) const {
  return Vec2((static_cast<float>(x) + 0.5f) * window.pointsToPixelsX(),
              static_cast<float>(window.drawableHeight()) -
                  (static_cast<float>(y) + 0.5f) * window.pointsToPixelsY());
}

// Finds the slot of a finger, or with `create` gives it the lowest free one: if fingers 0 and 1
// are down and 0 lifts, the next touch becomes 0 again. An unknown finger gives -2, which cannot
// be confused with kMousePointer.
int InputFeeder::FingerPointer(int64_t finger, bool create) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == finger) return static_cast<int>(i);
  if (!create) return -2;
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i] == -1) {
      fingers_[i] = finger;
      return static_cast<int>(i);
    }
  }
  fingers_.push_back(finger);
  return static_cast<int>(fingers_.size() - 1);
}

// Held pointers are cancelled rather than released, so the UI sees no click. With the finger list
// emptied, later motion or lift events of those fingers find no slot and Handle drops them.
void InputFeeder::ReleaseAll() {
  for (int k = 1; k < Key::Count; ++k)
    if (Input::GetKey(k)) Input::SetKey(k, false);
  for (int b = 0; b < 3; ++b) Input::SetMouseButton(b, false);
  if (mouseDown_ && sink_.cancel) sink_.cancel(kMousePointer);
  mouseDown_ = false;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] != -1 && sink_.cancel) sink_.cancel(static_cast<int>(i));
  fingers_.clear();
  mouseFinger_ = -1;
}

bool InputFeeder::Handle(const SDL_Event& e, const Window& window) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int code = KeyCode(e.key.keysym.sym);
      if (code) Input::SetKey(code, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION: {
      // Mouse events that SDL makes up from touches are skipped, as the finger cases below already
      // cover them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 p = MousePixels(e.motion.x, e.motion.y, window);
      Input::SetMousePosition(p);
      // Moves without a button still tell the UI what the mouse hovers over.
      if (sink_.move) sink_.move(kMousePointer, p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      Vec2 p = MousePixels(e.button.x, e.button.y, window);
      // The position is set before the button, so the press is recorded with the pointer already
      // in place.
      Input::SetMousePosition(p);
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button < 0) return true;
      Input::SetMouseButton(button, down);
      // The left button is the game's pointer.
      if (button == 0 && down != mouseDown_) {
        // Reached only when the state changes: a release whose press was already cancelled by
        // ReleaseAll does not reach the sink.
        mouseDown_ = down;
        auto& fn = down ? sink_.down : sink_.up;
        if (fn) fn(kMousePointer, p);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 wheel(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      // A flipped wheel reports its steps with the opposite sign; negating restores the usual
      // direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) wheel = -wheel;
      if (sink_.scroll) sink_.scroll(kMousePointer, Input::mousePosition(), wheel);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are fractions of the window with y down: y = 0.25 on a 1920-pixel height
      // becomes 1440 from the bottom.
      Vec2 p(e.tfinger.x * static_cast<float>(window.drawableWidth()),
             (1.0f - e.tfinger.y) * static_cast<float>(window.drawableHeight()));
      // Only a touch-down may claim a slot; motion or lift of an unknown finger is ignored.
      int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN && mouseFinger_ < 0 && !mouseDown_) {
        mouseFinger_ = id;
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
      } else if (id == mouseFinger_) {
        Input::SetMousePosition(p);
      }
      // The finger acting as the mouse is reported to the sink under its own id only, not as
      // kMousePointer too.
      if (e.type == SDL_FINGERDOWN && sink_.down) sink_.down(id, p);
      if (e.type == SDL_FINGERMOTION && sink_.move) sink_.move(id, p);
      if (e.type == SDL_FINGERUP) {
        if (sink_.up) sink_.up(id, p);
        // The slot is marked free instead of erased, because erasing would shift the ids of the
        // fingers still down.
        fingers_[static_cast<size_t>(id)] = -1;
        // Fingers still down do not inherit the mouse role; it waits for the next touch-down.
        if (id == mouseFinger_) {
          Input::SetMouseButton(0, false);
          mouseFinger_ = -1;
        }
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      // Releases that happen outside the window never arrive: let go of everything.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      // Other window events return false, leaving them to the caller.
      return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

}  // namespace eng::sdl
