// A settings button that steps one of the two volumes, the music's or the effects', through
// 100, 50 and 0 % and shows the volume in use on its face. Each step is stored and heard at once.
#pragma once

#include "platform/engine.h"

namespace eng {
class Text;
}

class UIVolumeButton : public eng::Component {
 public:
  enum class Kind { Music, Effects };
  Kind kind = Kind::Music;
  eng::Ref<eng::Text> value;  // "100%"

  void OnEnable() override { Show(); }
  // The press handler: the next step, stored and applied.
  void Step();
  // The step after `percent`: 100 → 50 → 0 → 100; a volume between steps (set by hand in the
  // store) goes to the next step below it.
  static int NextStep(int percent);

 private:
  void Show();
};
