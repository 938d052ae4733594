// The lift's load gauge, floating at the lift's particle point: a fill and a "20/45" label.
#pragma once

#include "platform/engine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class LiftGoldLoaderView : public eng::Component {
 public:
  eng::Ref<eng::Image> image;
  eng::Ref<eng::Text> text;
  // The bar with its fill and label: play information, hidden while the menu is up (the menu's
  // buttons sit over the first shaft, where the lift waits).
  eng::Ref<eng::GameObject> bar;
  // From the lift's particle point to where the gauge shows: in front of the head's posts.
  eng::Vec3 offset{0.0f};

  void LateUpdate() override;
};
