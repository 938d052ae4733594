// An icon that stays left of a number however long the number grows: it moves one character width
// left for each character the label lays out.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
}

class UIScore : public eng::Component {
 public:
  eng::Ref<eng::GameObject> icon;
  eng::Ref<eng::Text> text;
  float textSize = 20.0f;  // width of one character, local units
  float xOffset = 0.0f;

  void Update() override;

 private:
  float x = 0.0f;
  int length = 0;
};
