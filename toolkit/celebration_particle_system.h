// A celebration that keeps launching particle systems from its pool at random spots: every so
// often it switches on the first idle system, places it and plays it; finished systems are
// switched off again. Disable() lets the running ones finish and then switches the whole object
// off.
#pragma once

#include <vector>

#include "platform/animation.h"

class CelebrationParticleSystem : public eng::Component {
 public:
  std::vector<eng::Ref<eng::ParticleSystem>> particleSystems;
  float maxWaitForNextParticle = 1.0f;  // seconds between two launches
  float minRandomXRange = -1.0f;
  float maxRandomXRange = 1.0f;
  float minRandomYRange = 0.0f;
  float maxRandomYRange = 2.0f;

  void Disable() { isDisable_ = true; }
  bool isDisabling() const { return isDisable_; }

  void OnEnable() override;
  // After the frame's updates, so finished systems are seen in the frame they finish.
  void LateUpdate() override;

 private:
  float timer_ = 0.0f;
  bool isDisable_ = false;
};
