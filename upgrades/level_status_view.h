// The row of level badges on the menu: the block of five levels that holds the current one, each
// badge shown once its level is reached.
#pragma once

#include <vector>

#include "platform/engine.h"

class LevelStatusView : public eng::Component {
 public:
  int currentLevelIndex = 0;  // set by the menu before Init
  // Each badge has a child "Text (TMP)" with a text label.
  std::vector<eng::Ref<eng::GameObject>> levels;

  void Init();
};
