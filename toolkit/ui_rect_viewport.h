// Keeps a camera's viewport on a rectangle of a screen canvas: a 3-D model drawn by an overlay
// camera inside a panel follows the panel wherever the layout (or a zoom) puts it, at any screen
// size. While the rectangle is hidden the camera draws nothing.
#pragma once

#include "platform/camera.h"
#include "platform/ui.h"

class UIRectViewport : public eng::Component {
 public:
  eng::Ref<eng::Camera> targetCamera;  // empty: the camera on this object
  eng::Ref<eng::RectTransform> frame;  // on an overlay canvas

  void OnEnable() override { LateUpdate(); }
  void LateUpdate() override;
};

// Zooms an object in from `fromScale` each time this component is switched on (a pop-up's box).
class PopInOnEnable : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;  // empty: this object
  float fromScale = 0.6f;
  float duration = 0.25f;

  void OnEnable() override;
};
