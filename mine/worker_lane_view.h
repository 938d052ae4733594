// Keeps a worker's figure on the lane of what it is doing, so a crew never walks through itself:
// workers carrying gold to the box on the back lane (in front of the box), diggers on the middle
// one, workers walking back to dig on the front one. Lanes are crossed only where nobody stands:
// a digger steps back onto the carrying lane, a worker at the box crosses to the front lane past
// the end of the digging stretch, a returning worker steps back onto the digging lane at its own
// spot. A worker sets off only once the lane it walks on is clear around it, and a new worker
// shows once it sets off from the spawn point it shares with the rest of its crew.
#pragma once

#include <array>

#include "platform/engine.h"

class WorkerPlayerView;

class WorkerLaneView : public eng::Component {
 public:
  static constexpr int kCarry = 0, kDig = 1, kReturn = 2;

  eng::Ref<eng::GameObject> model;  // the figure, a child of the body
  // World z of the carrying, digging and returning lanes.
  std::array<float, 3> lanes{0.0f, 0.5f, 1.0f};
  // Crossing speed per unit of walking speed: a lane change keeps its slope at every level, so a
  // worker setting off passes its neighbours' spots as far off at any speed.
  float crossing = 1.5f;
  // How near, along the lane, another worker on it may be when this one sets off onto it.
  float clearance = 0.9f;

  void Awake() override;
  void Update() override;
  // Out of view the figure is not moved; back in view it is put on its lane at once.
  void SetShown(bool shown);
  // The lane the worker's state calls for.
  int Lane() const;
  // Whether setting off onto `lane` now keeps clear of the crew's other figures.
  bool ClearToSetOff(int lane) const;
  bool shown() const { return setOff_; }

 private:
  eng::Ref<WorkerPlayerView> worker_;
  float offset_ = 0.0f;  // world z of the figure from the body
  bool setOff_ = false;  // a new worker waits unseen at the spawn point until its first walk
  bool shown_ = true;
  // The crew member that kept this worker from setting off at the last check, by its place in
  // the crew: a waiting worker asks every frame, and it is nearly always the same one in the way.
  mutable size_t blocker_ = 0;
  // Whether `o` stands on `lane` within the clearance of x.
  bool Blocks(const WorkerLaneView* o, int lane, float x) const;
  // Puts the figure at its offset from the body.
  void Place();
};
