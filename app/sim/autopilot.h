// A player that plays by itself through the same input a person uses: it holds and lets go of the
// joystick and taps the buttons the report lists, and decides from what the screen and the report
// show (where the miner stands, the bag, the lift, the coins, the buttons, the pop-up in front).
// It never calls the game's own actions. Deterministic for a seed.
//
// What it does: it starts from the menu with PLAY (and goes on with NEXT after a finished level),
// digs a bag of gold in the deepest shaft, empties it into the box, climbs up and
// sells what the lift brings; whenever the coins cover the cheapest next purchase (a shaft, a
// shaft's next worker level, an axe, a bag, a lift) it goes and buys it, so it goes deeper as it
// gets richer; once workers fill the lift faster than it digs, it mostly stands on the unloading
// spot. Every pop-up that comes up is answered: purchases taken when the coins allow, gifts
// opened, everything else closed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/sim/screen_buttons.h"
#include "app/sim/scripted_input.h"

namespace sim {

class Autopilot {
 public:
  Autopilot(ScriptedInput& input, uint64_t seed);
  // Call before each frame, before the input's own BeforeFrame.
  void BeforeFrame(double gameSeconds);

  // What it is about (for tests and the report's readers): "dig", "sell", "shaft", "workers",
  // "axe and bag", "lift".
  const std::string& goal() const { return goal_; }
  int purchases() const { return purchases_; }

 private:
  // One step of a plan: runs every frame until it says it is done (true) or its time runs out.
  struct Step {
    std::string what;
    double seconds;  // how long it may take
    std::function<bool()> run;
  };

  void Plan();
  void AnswerPopUp(const std::string& popup);
  bool TapButton(const std::function<bool(const ScreenButton&)>& which);
  // A button on the board of the shaft the miner stands in.
  bool TapBoardButton(const std::function<bool(const ScreenButton&)>& which);
  void Then(std::string what, double seconds, std::function<bool()> run);
  void GoToShaft(int shaft);
  void GoToSurface();
  void WalkTo(float x);
  bool Walk(float x, float tolerance);
  const std::vector<ScreenButton>& Buttons();

  void Trace(const std::string& what) const;

  ScriptedInput& input_;
  std::mt19937_64 rng_;
  bool trace_ = false;  // GOLDSHAFT_AUTOPILOT_TRACE set: what it does, on stderr
  double now_ = 0.0;
  std::deque<Step> plan_;
  double stepStarted_ = 0.0;
  bool stepBegun_ = false;
  double waitUntil_ = 0.0;  // after a tap, let the screen settle
  std::string goal_;
  int purchases_ = 0;
  int failures_ = 0;  // steps in a row that ran out of time
  // The pop-up being answered and how far.
  std::string popup_;
  std::string answered_;  // the last pop-up that came up
  int popupStep_ = 0;
  double popupSince_ = 0.0;
  std::vector<ScreenButton> buttons_;
  double buttonsAt_ = -1.0;
  int coinsAtSpot_ = 0;
};

}  // namespace sim
