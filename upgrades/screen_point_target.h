// Keeps a world point behind a piece of screen UI: at `distance` in front of the main camera,
// under the centre of `uiElement` (on an overlay canvas, whose world x, y are screen pixels). The
// coin burst of the selling point flies to one kept behind the coin counter, so the coins land in
// the counter wherever the camera and the screen's shape put it.
#pragma once

#include "platform/engine.h"

namespace eng {
class RectTransform;
}

class ScreenPointTarget : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> uiElement;
  float distance = 6.0f;  // world units in front of the camera

  void LateUpdate() override { Place(); }
  // Moves this object now (it also follows every frame).
  void Place();
};
