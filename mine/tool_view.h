// The axe in a character's hand: how much gold each strike puts into the bag.
#pragma once

#include "platform/engine.h"

class ToolView : public eng::Component {
 public:
  float capacity = 5.0f;  // gold units per strike
};
