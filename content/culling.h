// Work the player cannot see, skipped: the limbs of workers in shafts out of view stop being
// posed (their animators still run, so their strikes still fill their bags), and pooled effects
// shown far off the screen release themselves at once.
#pragma once

#include "platform/engine.h"

class ShaftView;

namespace content {

// On a shaft: poses its workers' limbs only while the shaft is in or near the camera's view.
// Runs before the workers' rigs (it is created before any of them).
class ShaftRigCulling : public eng::Component {
 public:
  void LateUpdate() override;

 private:
  eng::Ref<ShaftView> shaft_;
  bool posed_ = true;
  size_t workers_ = 0;
};

// On a pooled effect: switches its object off in its first frame when it shows far off the
// screen (a box being filled in a shaft nobody is looking at).
class OffscreenEffect : public eng::Component {
 public:
  void OnEnable() override { checked_ = false; }
  void Update() override;

 private:
  bool checked_ = false;
};

// Whether a world point lies on the screen or within `margin` screens of it.
bool NearScreen(const eng::Vec3& world, float margin);
// A quick first test for the mine's layout (the camera looks along the floors): whether world
// height `y` is within the camera's view at the floors' depth, `margin` view heights beyond its
// edges included. No projection; false only when the height is surely out of view.
bool NearViewHeight(float y, float margin);

}  // namespace content
