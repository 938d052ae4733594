// The engine modules every game run installs, headless or in a window: UI events, physics, tweens
// and audio (silent until a device is opened). Constructing them registers them with the engine
// in frame order; they leave it when destroyed.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_runner.h"
#include "platform/ui_events.h"

namespace eng {

// Registered in frame order: UI input first, then physics, tweens, audio.
struct StandardModules {
  explicit StandardModules(Engine& e);
  EventSystem ui;
  PhysicsWorld physics;
  TweenRunner tweens;
  AudioSystem audio;
};

}  // namespace eng
