// An upgraded lift model: gives the lift its capacity, load pictures and particle point, and
// follows the lift's own moving parts every frame (it is only a look).
#pragma once

#include <vector>

#include "platform/engine.h"

class LiftView;

class LiftFollowerView : public eng::Component {
 public:
  eng::Ref<LiftView> liftView;                    // the lift it follows, once assigned
  float capacity = 45.0f;                         // the capacity this model gives the lift
  std::vector<eng::Ref<eng::GameObject>> stages;  // load pictures, at least 4
  eng::Ref<eng::GameObject> holder;               // the model's cage
  eng::Ref<eng::GameObject> rope;                 // not consulted
  eng::Ref<eng::GameObject> particlePoint;        // where incoming gold flies

  void AssignToLift(LiftView& lift);
  // After the tweens have moved the lift this frame.
  void LateUpdate() override;
};
