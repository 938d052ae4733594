// Self-releasing pooled effects: they start their particle systems and switch their own object
// off once every system has stopped, which hands the instance back to its pool.
#pragma once

#include <vector>

#include "platform/animation.h"

// One particle system, looked up on the same object when the component is created.
class ParticleEffect : public eng::Component {
 public:
  eng::ParticleSystem* particleSystem() const { return ps_.get(); }

  void Awake() override;
  // After the frame's updates, so it sees the systems as this frame left them.
  void LateUpdate() override;

 private:
  eng::Ref<eng::ParticleSystem> ps_;
};

// Several particle systems, set in the editor; a missing (destroyed) entry counts as stopped.
class ParticleEffects : public eng::Component {
 public:
  std::vector<eng::Ref<eng::ParticleSystem>> ps;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool isToDisable_ = false;
};
