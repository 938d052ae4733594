// What a level editor's button event list would hold: a component that runs an action when the
// Button on its object is clicked, for as long as the component lives.
#pragma once

#include <functional>

#include "platform/ui.h"

class ButtonAction : public eng::Component {
 public:
  std::function<void()> action;

  void Awake() override {
    if (auto* b = GetComponent<eng::Button>())
      click_ = b->onClick.Subscribe([this] {
        if (action) action();
      });
  }

 private:
  eng::Connection click_;
};
