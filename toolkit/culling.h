// Work the player cannot see, skipped: tests of whether a point shows on the screen, and pooled
// effects shown far off the screen that release themselves at once.
#pragma once

#include "platform/camera.h"
#include "platform/engine.h"

// On a pooled effect: switches its object off in its first frame when it shows far off the
// screen (a box being filled in a shaft nobody is looking at).
// Far off: beyond this share of the screen from its edges.
inline constexpr float kOffscreenMargin = 0.1f;

class OffscreenEffect : public eng::Component {
 public:
  void OnEnable() override { checked_ = false; }
  void Update() override;

 private:
  bool checked_ = false;
};

// Whether a world point lies on the screen or within `margin` screens of it.
bool NearScreen(const eng::Vec3& world, float margin);
// A quick first test for a scene whose camera looks along the floors (the z axis): whether world
// height `y` is within the camera's view at the floors' depth, `margin` view heights beyond its
// edges included. No projection; false only when the height is surely out of view.
bool NearViewHeight(float y, float margin);
// The same test through `cam`, worked out afresh: for a camera that is not the main one (yet).
bool NearViewHeight(const eng::Camera& cam, float y, float margin);
// Drops what NearViewHeight noted of the camera (a new engine).
void ForgetViewBand();
