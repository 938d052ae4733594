// A game controller plugged in through SDL's virtual joysticks, standing in for a real one.
#pragma once

#include <SDL.h>

namespace gstest {

// Plugs in a controller with every axis and button; its device index, or -1 (SDL_GetError says
// why).
inline int PlugInTestPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

}  // namespace gstest
