// Sets the application's frame-rate cap when the scene that carries it is created.
#pragma once

#include "platform/engine.h"

class FPSHandler : public eng::Component {
 public:
  int fps = 60;

  void Awake() override;
};
