// Keeps a thing of the world whole on the screen: a hint's caption that the screen's
// left or right edge would cut is moved in along the camera's right until it clears the edge. A
// thing wholly off the screen stays where it is, so nothing is pulled in from out of sight.
//
// Whatever moves the thing (its parent, or a view that places it every frame) keeps doing so;
// the camera rig calls StayOnScreen::AfterCameraMoved() once it has moved, and each thing is then
// shifted from where it was put this frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Camera;
}

// The world offset that brings a thing centred at `world`, `halfWidth` world units to either
// side along the camera's right, wholly inside the screen's width with `margin` pixels to spare.
// Zero when it shows whole already, lies wholly off the screen or behind the camera, or is wider
// than the screen.
eng::Vec3 OnScreenShift(const eng::Camera& cam, const eng::Vec3& world, float halfWidth,
                        float margin);

class StayOnScreen : public eng::Component {
 public:
  // World units to either side of the object's position; 0 reads a TextMesh's own width
  // (a centred text).
  float halfWidth = 0.0f;
  float margin = 6.0f;  // pixels

  void OnEnable() override;
  void OnDisable() override;

  // Shifts every enabled StayOnScreen for the main camera as it stands now.
  static void AfterCameraMoved();
  // Forgets every registered thing (ResetGameStatics).
  static void ForgetAll() { all_.clear(); }

 private:
  void Keep(const eng::Camera& cam);
  float HalfWidth();

  eng::Vec3 home_{0.0f};     // the local position as it was put, before any shift
  eng::Vec3 applied_{0.0f};  // the local position this left it at
  bool placed_ = false;
  std::string measured_;  // the text whose width halfWidth_ holds
  float textHalf_ = 0.0f;
  static inline std::vector<StayOnScreen*> all_;
};
