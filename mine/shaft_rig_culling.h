// What only the eye takes from the workers of a shaft out of view is not done: their limbs are not
// posed, their figures not moved onto their lanes, their bodies not
// turned toward where they walk, and the gold in the rock does not glint. Their animators, walks
// and bags still run, so their strikes still fill their bags: the mine plays the same whether
// anyone looks or not.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine.h"

class ShaftView;
class Glint;

// On a shaft: runs its workers' and its rock's looks only while the shaft's cave is in or near the
// camera's view. Runs before the workers' rigs (it is created before any of them).
class ShaftRigCulling : public eng::Component {
 public:
  float caveHeight = 0.0f;  // floor to ceiling, from the shaft's origin

  void LateUpdate() override;
  bool shown() const { return posed_; }
  // Gathers the rock's glints; the shaft's builder calls it while the objects are fresh from
  // building, else the first LateUpdate does, in a frame that has the whole mine to start.
  void FindGlints();

 private:
  eng::Ref<ShaftView> shaft_;
  std::vector<eng::Ref<Glint>> glints_;
  bool posed_ = true;
  bool started_ = false;
  size_t workers_ = 0;
};
