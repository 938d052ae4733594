// A message shown for three seconds, then hidden ("the cart is empty", "video not available").
#pragma once

#include "platform/engine.h"

class UIMessage : public eng::Component {
 public:
  // The first one created.
  static inline eng::Ref<UIMessage> Instance;
  static constexpr float kSeconds = 3.0f;

  eng::Ref<eng::GameObject> emptyCartWarning;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  // Shows `g` (switching it on) and hides it after kSeconds; a second message replaces the first.
  void Show(eng::GameObject& g);
  void Update() override;

 private:
  float dt = 0.0f;
  bool isShowing = false;
  eng::Ref<eng::GameObject> currentMessageOb;
};
