// Keeps one object alive across scene loads: the first one survives every load, and a copy that a
// reloaded scene brings along removes itself.
#pragma once

#include "platform/engine.h"

class DontDestroy : public eng::Component {
 public:
  // The surviving one; empty once its object is gone.
  static inline eng::Ref<DontDestroy> Instance;

  void Awake() override;
};
