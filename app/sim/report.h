// The simulator's report: the state of the mine at the end of a run and what the frames cost,
// written as JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/frame_costs.h"
#include "app/sim/screen_buttons.h"
#include "platform/math.h"

namespace sim {

class Session;

// The state of play at one moment of a long run.
struct TimelinePoint {
  double minute = 0;  // simulated minutes since the start
  int coins = 0;
  int64_t coinsEarned = 0;
  int shafts = 0;
  int workers = 0;
  std::string axe, bag, lift;
  int64_t unsoldGold = 0;  // the mined-but-unsold counter
  double goldInMine = 0;   // what the boxes and the lift hold: the counter, when all is accounted
};

// The progress the store keeps: what a restart must find again.
struct StoredProgress {
  int coins = 0;
  int shaftIndex = 0;
  std::vector<int> workerLevels;  // as stored, shafts 0 ... shaftIndex
  std::string axe, bag, lift;
  int tutorialCycle = 0;
  bool operator==(const StoredProgress&) const = default;
};
// Read from the installed store.
StoredProgress ReadStoredProgress();

struct Report {
  double seconds = 0;
  int64_t frames = 0;
  int coins = 0;           // the wallet's balance
  int64_t unsoldGold = 0;  // the mined-but-unsold counter
  int shaftIndex = 0;      // the deepest bought shaft
  int shafts = 0;          // shafts built in the level
  int workers = 0;
  std::vector<double> boxes;      // each box's gold, by shaft index
  std::vector<int> workerLevels;  // each shaft's worker level index in use (0: the first)
  float liftValue = 0, liftCapacity = 0;
  int liftTrips = 0;
  bool liftAtSurface = false;
  int64_t coinsEarned = 0;  // coins the lift's sales brought in this run
  std::string location;     // "Top" or "Shaft"
  int playerShaft = -1;     // the player's shaft index, -1 when none
  float bagValue = 0, bagCapacity = 0;
  eng::Vec3 playerPosition{0.0f};
  bool climbing = false;
  int tutorialCycle = 0;
  std::string axe, bag, lift;         // the items in use
  std::vector<ScreenButton> buttons;  // what a tap can press now
  std::string popup;                  // the modal layer in front, "" when none
  // "menu", "play", "gameover", "shop" (the shop page), "workshop" or "showcase" (scenes 1, 2).
  std::string screen;
  bool loading = false;  // the navigator's overlay is fading a scene change
  int score = 0, bestScore = 0;
  bool sound = true;  // the sound switch
  FrameCost cpu;
  std::vector<TimelinePoint> timeline;  // every simulated minute, filled in by the program
  // The store before the scene loaded and after the run: a restart starts where the last run
  // ended (the coins granted at every start come on top).
  StoredProgress storedAtStart, storedAtEnd;
};

// What the player is looking at now (see Report::screen); "" before a scene is loaded.
std::string ShownScreen();
// The timeline's entry for the moment `report` describes.
TimelinePoint PointOf(const Report& report);

// Reads the loaded scene and the session's counters.
Report Collect(const Session& session);
std::string ToJson(const Report& report);

}  // namespace sim
