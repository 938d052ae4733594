// The bag gauge over the player's head and its "MAX" notice.
#pragma once

#include "platform/engine.h"

namespace eng {
class Image;
}

class GoldLoaderView : public eng::Component {
 public:
  eng::Ref<eng::Image> image;     // filled 0..1 with the bag's load
  eng::Ref<eng::GameObject> max;  // the "MAX" notice

  void Show();
  void HIde();
  void SetFill(float amount);
};
