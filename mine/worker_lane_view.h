// Keeps a worker's figure on the lane of what it is doing, so a crew never walks through itself:
// diggers on the back lane, workers carrying gold to the box on the front lane, workers going
// back to dig on the one between. The figure eases across; the body keeps its line.
#pragma once

#include <array>

#include "platform/engine.h"

class WorkerPlayerView;

class WorkerLaneView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> model;  // the figure, a child of the body
  // World z of the digging, returning and carrying lanes.
  std::array<float, 3> lanes{0.0f, 0.5f, 1.0f};
  float speed = 3.0f;  // units per second across

  void Awake() override;
  // Switched back on (its shaft comes into view), the figure is put on its lane at once.
  void OnEnable() override;
  void OnDisable() override { resume_ = true; }
  void Update() override;
  // The lane the worker's state calls for: 0 digging or idle, 1 walking back, 2 carrying.
  int Lane() const;

 private:
  eng::Ref<WorkerPlayerView> worker_;
  float offset_ = 0.0f;  // world z of the figure from the body
  bool resume_ = false;
  // Eases the figure toward its lane by at most `step`.
  void Follow(float step);
};
