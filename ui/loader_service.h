// The busy overlay that the coin wallet shows while a purchase with coins is being processed.
#pragma once

#include "platform/engine.h"

class LoaderService : public eng::Component {
 public:
  // The first one created; empty once its object is gone.
  static inline eng::Ref<LoaderService> Instance;

  eng::Ref<eng::GameObject> loader;  // the overlay object

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void Show() {
    if (loader) loader->SetActive(true);
  }
  void Hide() {
    if (loader) loader->SetActive(false);
  }
};
