// Keyboard, mouse and game controller as the game polls them each frame: held keys, keys pressed
// or released this frame, the primary mouse button and the pointer position (pixels, bottom-left
// origin), the controller's stick and buttons.
//
// The window backend feeds it from device events; headless tests and scripted input call the same
// Set* functions. A change fed between two frames, or during a frame, shows in the next frame's
// GetKeyDown/GetKeyUp/GetMouseButtonDown/GetMouseButtonUp, so scripted input behaves like a device.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine.h"
#include "platform/math.h"

namespace eng {

// Key codes: lower-case ASCII for letters, digits and punctuation ('k', '3', ' '); these for the
// rest. Upper-case letters are folded to lower case.
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;
inline constexpr int F1 = 0x101;  // F1..F12 are consecutive
inline constexpr int F2 = F1 + 1;
inline constexpr int F3 = F1 + 2;
inline constexpr int F12 = F1 + 11;
inline constexpr int LeftArrow = 0x120;
inline constexpr int RightArrow = 0x121;
inline constexpr int UpArrow = 0x122;
inline constexpr int DownArrow = 0x123;
inline constexpr int LeftShift = 0x130;
inline constexpr int RightShift = 0x131;
inline constexpr int LeftControl = 0x132;
inline constexpr int RightControl = 0x133;
inline constexpr int Count = 0x140;
}  // namespace Key

// Game controller buttons by where they sit on the pad (South is "A" on most pads).
namespace PadButton {
inline constexpr int South = 0;
inline constexpr int East = 1;
inline constexpr int West = 2;
inline constexpr int North = 3;
inline constexpr int Start = 4;
inline constexpr int Back = 5;
inline constexpr int Count = 6;
}  // namespace PadButton

class Input {
 public:
  // Polling, valid during a frame.
  static bool GetKey(int key) { return Valid(key) && S().keyHeld[Fold(key)]; }
  static bool GetKeyDown(int key) { return Valid(key) && S().keyDown[Fold(key)] == Frame(); }
  static bool GetKeyUp(int key) { return Valid(key) && S().keyUp[Fold(key)] == Frame(); }
  static bool GetMouseButton(int button) { return ValidB(button) && S().buttonHeld[button]; }
  static bool GetMouseButtonDown(int button) {
    return ValidB(button) && S().buttonDown[button] == Frame();
  }
  static bool GetMouseButtonUp(int button) {
    return ValidB(button) && S().buttonUp[button] == Frame();
  }
  static bool anyKey() {
    for (bool h : S().keyHeld)
      if (h) return true;
    return false;
  }
  static Vec2 mousePosition() { return S().mouse; }
  // The direction held on W/A/S/D and the arrow keys: x right, y up (W/up), each -1, 0 or 1;
  // opposite keys cancel. Not normalised, so a diagonal reads (1, 1).
  static Vec2 direction() {
    auto held = [](int a, int b) { return GetKey(a) || GetKey(b); };
    return Vec2(static_cast<float>(held('d', Key::RightArrow)) -
                    static_cast<float>(held('a', Key::LeftArrow)),
                static_cast<float>(held('w', Key::UpArrow)) -
                    static_cast<float>(held('s', Key::DownArrow)));
  }

  // The game controller: its stick (x right, y up, length at most 1, the dead zone already cut,
  // the D-pad folded in), its buttons, and whether one is connected.
  static Vec2 padStick() { return S().padStick; }
  static bool padConnected() { return S().padConnected; }
  static bool GetPadButton(int b) { return ValidP(b) && S().padHeld[b]; }
  static bool GetPadButtonDown(int b) { return ValidP(b) && S().padDown[b] == Frame(); }
  static bool GetPadButtonUp(int b) { return ValidP(b) && S().padUp[b] == Frame(); }
  // What a player holds without touching the screen: the keys' direction when any is held,
  // else the controller's stick.
  static Vec2 heldStick() {
    const Vec2 keys = direction();
    return keys != Vec2(0.0f) ? keys : S().padStick;
  }

  // Feeding: the window backend and scripted input.
  static void SetKey(int key, bool down) {
    if (!Valid(key)) return;
    State& s = S();
    key = Fold(key);
    if (s.keyHeld[key] == down) return;  // key repeat
    s.keyHeld[key] = down;
    (down ? s.keyDown : s.keyUp)[key] = Frame() + 1;
  }
  static void SetMouseButton(int button, bool down) {
    if (!ValidB(button)) return;
    State& s = S();
    if (s.buttonHeld[button] == down) return;
    s.buttonHeld[button] = down;
    (down ? s.buttonDown : s.buttonUp)[button] = Frame() + 1;
  }
  static void SetMousePosition(const Vec2& pixels) { S().mouse = pixels; }
  static void SetPadStick(const Vec2& stick) { S().padStick = stick; }
  static void SetPadButton(int b, bool down) {
    if (!ValidP(b)) return;
    State& s = S();
    if (s.padHeld[b] == down) return;
    s.padHeld[b] = down;
    (down ? s.padDown : s.padUp)[b] = Frame() + 1;
  }
  // Unplugging lets go of the stick and every button.
  static void SetPadConnected(bool connected) {
    State& s = S();
    s.padConnected = connected;
    if (connected) return;
    s.padStick = Vec2(0.0f);
    for (int b = 0; b < PadButton::Count; ++b) SetPadButton(b, false);
  }
  // Releases everything (focus lost, tests starting afresh).
  static void Reset() { S() = State{}; }

 private:
  static constexpr int kButtons = 3;
  struct State {
    State() {
      keyDown.fill(-1);
      keyUp.fill(-1);
      buttonDown.fill(-1);
      buttonUp.fill(-1);
      padDown.fill(-1);
      padUp.fill(-1);
    }
    std::array<bool, Key::Count> keyHeld{};
    std::array<int64_t, Key::Count> keyDown{};
    std::array<int64_t, Key::Count> keyUp{};
    std::array<bool, kButtons> buttonHeld{};
    std::array<int64_t, kButtons> buttonDown{};
    std::array<int64_t, kButtons> buttonUp{};
    Vec2 mouse{0.0f};
    Vec2 padStick{0.0f};
    bool padConnected = false;
    std::array<bool, PadButton::Count> padHeld{};
    std::array<int64_t, PadButton::Count> padDown{};
    std::array<int64_t, PadButton::Count> padUp{};
  };
  static State& S() {
    static State s;
    return s;
  }
  static int64_t Frame() { return Engine::Exists() ? Time::frameCount() : 0; }
  static bool Valid(int key) { return key > 0 && key < Key::Count; }
  static bool ValidB(int b) { return b >= 0 && b < kButtons; }
  static bool ValidP(int b) { return b >= 0 && b < PadButton::Count; }
  static int Fold(int key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }
};

}  // namespace eng
