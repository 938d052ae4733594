// SDL game controller events to game input.
#include "engine/sdl/sdl_gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/log.h"

namespace eng::sdl {

namespace {
// Turns SDL controller events into the single pad that Input exposes. Handle receives the events:
// plugging and unplugging go to Open and Close, while stick and button input first passes through
// TakeOver, which makes the sender the active controller. The stored axes and D-pad flags belong
// to that controller alone, and Feed merges them through Stick into one vector after a change.
// Other mapped buttons go straight to Input.
int PadButtonOf(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    default:
      return -1;
  }
}

// SDL axes run from -32768 to 32767, so the lowest value divides to slightly below -1 and the
// clamp brings it back.
float Axis(int16_t v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

GamepadFeeder::GamepadFeeder() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log("no game controllers: ", SDL_GetError());
    return;
  }
  // Set before the loop below, because Open returns at once while this is false.
  initialised_ = true;
  // Controllers already plugged in arrive as device-added events too; opening twice is harmless.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

GamepadFeeder::~GamepadFeeder() {
  // The handles are closed while the subsystem still runs, and the subsystem is only quit if the
  // constructor managed to start it.
  for (void* c : opened_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  opened_.clear();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Input::SetPadConnected(false);
}

void GamepadFeeder::Open(int deviceIndex) {
  if (!initialised_ || !SDL_IsGameController(deviceIndex)) return;
  // A device index shifts as controllers come and go, so duplicates are recognised by the instance
  // id, which stays with a controller while it is connected.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (void* c : opened_)
    if (SDL_JoystickInstanceID(
            SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == id)
      return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  opened_.push_back(c);
  Log("game controller: ", SDL_GameControllerName(c));
  Input::SetPadConnected(true);
}

// Takes an instance id, not the device index that Open takes.
void GamepadFeeder::Close(int32_t instance) {
  std::erase_if(opened_, [instance](void* p) {
    auto* c = static_cast<SDL_GameController*>(p);
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instance) return false;
    SDL_GameControllerClose(c);
    return true;
  });
  // Losing an idle controller changes nothing while others remain. Losing the last one goes on to
  // report the disconnect, even if it never sent any input and active_ is still -1.
  if (instance != active_ && !opened_.empty()) return;
  // The controller in use went: let go of everything it held.
  active_ = -1;
  axisX_ = axisY_ = 0.0f;
  std::fill(std::begin(dpad_), std::end(dpad_), false);
  Input::SetPadConnected(false);
  if (!opened_.empty()) Input::SetPadConnected(true);
}

// Opposite D-pad directions cancel out and leave the analog stick in charge. Right and up together
// give (1, 1), normalised to about (0.71, 0.71), so diagonals are no faster than straight moves.
Vec2 GamepadFeeder::Stick(float axisX, float axisY, bool left, bool right, bool up, bool down) {
  const Vec2 dpad(static_cast<float>(right) - static_cast<float>(left),
                  static_cast<float>(up) - static_cast<float>(down));
  if (dpad != Vec2(0.0f)) return glm::normalize(dpad);
  Vec2 v(axisX, -axisY);
  const float len = glm::length(v);
  // This also keeps a zero length out of the division below.
  if (len <= kDeadZone) return Vec2(0.0f);
  // Only the length is rescaled, the direction stays. A length of 0.61 gives (0.61 - 0.22) / 0.78
  // = 0.5; a corner at 1.41 would give about 1.53 and is capped at 1.
  return v / len * std::min((len - kDeadZone) / (1.0f - kDeadZone), 1.0f);
}

void GamepadFeeder::TakeOver(int32_t instance) {
  if (instance == active_) return;
  // What the last controller held no longer counts.
  active_ = instance;
  axisX_ = axisY_ = 0.0f;
  std::fill(std::begin(dpad_), std::end(dpad_), false);
  // Handle ignores releases from a controller that is no longer active, so a button left down here
  // would stay down.
  for (int b = 0; b < PadButton::Count; ++b) Input::SetPadButton(b, false);
  Input::SetPadConnected(true);
}

void GamepadFeeder::Feed() {
  Input::SetPadStick(Stick(axisX_, axisY_, dpad_[0], dpad_[1], dpad_[2], dpad_[3]));
}

bool GamepadFeeder::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // SDL puts a device index in this field when a controller is added, but an instance id when
      // one is removed.
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const uint8_t axis = e.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      const float v = Axis(e.caxis.value);
      // A resting controller's drift does not take over from the one in use.
      if (e.caxis.which != active_ && std::abs(v) <= kDeadZone) return true;
      // Has to come before the value is stored, since a change of controller zeroes both axes. The
      // active controller's small values do get through, which is how the stick returns to rest.
      TakeOver(e.caxis.which);
      (axis == SDL_CONTROLLER_AXIS_LEFTX ? axisX_ : axisY_) = v;
      Feed();
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // Only a press changes the active controller; a release from any other one is dropped by the
      // next line.
      if (down) TakeOver(e.cbutton.which);
      if (e.cbutton.which != active_) return true;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          dpad_[0] = down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          dpad_[1] = down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          dpad_[2] = down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          dpad_[3] = down;
          break;
        default:
          // A button without a mapping gives -1 and sets nothing, though pressing it has already
          // made its controller the active one.
          if (int b = PadButtonOf(e.cbutton.button); b >= 0) Input::SetPadButton(b, down);
          return true;
      }
      Feed();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng::sdl
