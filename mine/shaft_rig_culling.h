// The limbs of workers in shafts out of view stop being posed: their animators still run, so their
// strikes still fill their bags, but nobody sees their arms swing.
#pragma once

#include <cstddef>

#include "platform/engine.h"

class ShaftView;

// On a shaft: poses its workers' limbs only while the shaft's cave is in or near the camera's
// view. Runs before the workers' rigs (it is created before any of them).
class ShaftRigCulling : public eng::Component {
 public:
  float caveHeight = 0.0f;  // floor to ceiling, from the shaft's origin

  void LateUpdate() override;

 private:
  eng::Ref<ShaftView> shaft_;
  bool posed_ = true;
  size_t workers_ = 0;
};
