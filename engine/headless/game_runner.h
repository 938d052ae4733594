// The engine modules every game run needs — UI events, physics, tweens, audio (silent until a
// device is opened) — and a headless runner that has them all, for the simulator and e2e tests.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/headless/runner.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tween_runner.h"
#include "platform/ui_events.h"

namespace eng {

// Registered in frame order: UI input first, then physics, tweens, audio.
struct StandardModules {
  explicit StandardModules(Engine& e) : ui(e), physics(e), tweens(e), audio(e) {}
  EventSystem ui;
  PhysicsWorld physics;
  TweenRunner tweens;
  AudioSystem audio;
};

class GameRunner : public HeadlessRunner {
 public:
  explicit GameRunner(uint64_t seed = 1, float frameSeconds = 1.0f / 60.0f)
      : HeadlessRunner(seed, frameSeconds), modules_(engine()) {}
  StandardModules& modules() { return modules_; }

 private:
  StandardModules modules_;
};

}  // namespace eng
