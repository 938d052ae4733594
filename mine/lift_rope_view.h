// The lift's rope: a two-point line from the head to the cage, redrawn every frame.
#pragma once

#include "platform/engine.h"

namespace eng {
class LineRenderer;
}

class LiftRopeView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ropeStartPoint;
  eng::Ref<eng::GameObject> ropeEndPoint;
  eng::Ref<eng::LineRenderer> lineRenderer;  // world-space, two points

  void LateUpdate() override;
};
