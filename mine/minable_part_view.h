// The diggable stretch of a shaft's floor: workers pick a random x between its two ends.
#pragma once

#include "platform/engine.h"

class MinablePartView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> startStandingPoint;
  eng::Ref<eng::GameObject> endStandingPoint;
};
