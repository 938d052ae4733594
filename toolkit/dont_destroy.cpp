// One survivor across scene loads.
#include "toolkit/dont_destroy.h"

void DontDestroy::Awake() {
  if (Instance && Instance.get() != this) {
    eng::Destroy(gameObject());
    return;
  }
  Instance = this;
  eng::DontDestroyOnLoad(gameObject());
}
