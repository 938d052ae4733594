// Keeps the object turned toward the main camera every frame.
#pragma once

#include "platform/engine.h"

class Billboard : public eng::Component {
 public:
  // Looks at the camera with world down as its up: the scene's billboard art is authored for
  // that upside-down frame.
  void Update() override;
};
