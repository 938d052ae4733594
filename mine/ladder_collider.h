// Marker on each ladder's collider (on Layers::Ladder): where a climber steps on and off, whether
// stepping off puts it at the surface, and the shaft the ladder belongs to.
#pragma once

#include "platform/engine.h"

class ShaftView;

class LadderCollider : public eng::Component {
 public:
  eng::Ref<eng::GameObject> startPoint;
  eng::Ref<eng::GameObject> endPoint;
  bool top = false;
  eng::Ref<ShaftView> shaftView;
};
