// Small pieces of the screens: a page marker, an info panel that hides itself, and a holder of a
// category object.
#pragma once

#include "platform/engine.h"

// An info panel; its own button hides it.
class UIGameInfo : public eng::Component {
 public:
  static inline eng::Ref<UIGameInfo> Instance;  // the first one created
  void Awake() override {
    if (!Instance) Instance = this;
  }
  void Hide() { gameObject().SetActive(false); }
};

// Holds the object a category shows (set in the scene; no behaviour of its own).
class UICategoryView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> objectToActive;
};
