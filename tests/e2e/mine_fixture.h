// Scene 0 running headless under scripted input, and a small bot that plays it the way a player
// does: it only ever holds the stick toward a direction or lets go.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/sim/screen_buttons.h"
#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "content/layout.h"
#include "core/controller.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/bag_view.h"
#include "mine/climb_view.h"
#include "mine/collection_box_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"

namespace e2e {

inline PlayerView& Player() { return *mine::Locator()->playerController->selfPlayer; }
inline LevelView& Level() { return *mine::Level(); }
inline LiftView& Lift() { return *mine::Lift(); }
inline ShaftView& Shaft(int i) { return *Level().shaftViews.at(static_cast<size_t>(i)); }
inline BagView& Bag() { return *Player().bagView; }
inline eng::Vec3 Pos() { return Player().transform().position(); }
inline float FloorY(int shaft) { return Shaft(shaft).transform().position().y; }

class MineFixture : public ::testing::Test {
 protected:
  void TearDown() override { session.reset(); }

  void Start(uint64_t seed = 1) {
    session.reset();
    input = sim::ScriptedInput();
    session = std::make_unique<sim::Session>(seed, 60);
    session->LoadScene0();
  }
  void Frame() {
    input.BeforeFrame(session->seconds());
    session->Step();
  }
  void Run(double seconds) {
    const double end = session->seconds() + seconds;
    while (session->seconds() < end - 1e-9) Frame();
  }
  // Frames until done() holds (checked before each frame), at most `seconds` of game time;
  // `steer` runs before each frame.
  bool Until(const std::function<bool()>& done, double seconds,
             const std::function<void()>& steer = {}) {
    const double end = session->seconds() + seconds;
    while (session->seconds() < end) {
      if (done()) return true;
      if (steer) steer();
      Frame();
    }
    return done();
  }

  // Walks along the floor to world x (pushing right walks toward -x).
  bool WalkTo(float x, double timeout = 10.0) {
    bool ok = Until([&] { return std::abs(Pos().x - x) < 0.15f; }, timeout,
                    [&] { input.Stick(Pos().x < x ? -1.0f : 1.0f, 0.0f); });
    input.Release();
    return ok;
  }
  // From the floor in front of the ladder: push up into it until the climb starts.
  bool GrabLadder() {
    if (!WalkTo(content::layout::kLadderX)) return false;
    return Until([] { return Player().climbing; }, 3.0, [&] { input.Stick(0.0f, 1.0f); });
  }
  // From the surface down the column to shaft `shaft`, stepping off onto its floor.
  bool ClimbDownTo(int shaft) {
    if (!GrabLadder()) return false;
    const float stop = FloorY(shaft) + 0.35f;
    if (!Until([&] { return Pos().y <= stop; }, 30.0, [&] { input.Stick(0.0f, -1.0f); }))
      return false;
    bool off = Until([] { return !Player().climbing; }, 3.0, [&] { input.Stick(1.0f, 0.0f); });
    input.Release();
    return off && Player().currentShaft && Player().currentShaft->index == shaft;
  }
  // From a shaft's floor up the column, stepping off at the surface.
  bool ClimbUpToSurface() {
    if (!GrabLadder()) return false;
    bool up = Until([] { return !Player().climbing && Player().locationInfo == LocationInfo::Top; },
                    30.0, [&] { input.Stick(0.0f, 1.0f); });
    input.Release();
    return up;
  }

  // Taps the centre of the first pressable button labelled `label`, as the report lists it; false
  // when no such button can be pressed now.
  bool TapButton(const std::string& label) {
    const std::vector<sim::ScreenButton> buttons = sim::ClickableButtons();
    const sim::ScreenButton* b = sim::FindButton(buttons, label);
    if (!b) return false;
    input.Tap(b->center.x, b->center.y);
    return true;
  }

  eng::MemoryPrefs memory_;
  gstest::GameScope scope_{memory_};
  std::unique_ptr<sim::Session> session;
  sim::ScriptedInput input;
};

}  // namespace e2e
