// Short-lived pooled effects by template index: 0 strike sparks, 1 gold burst, 2 and 3 point
// pop-ups carrying a text label.
#pragma once

#include "platform/engine.h"
#include "toolkit/object_pool.h"

class EffectController : public eng::Component {
 public:
  // The pool whose templates are the effects, in the index order above.
  eng::Ref<ObjectPool> pool;

  // A free instance of template `index`, moved to `position` (world), switched on and its
  // particle system started. nullptr without a pool.
  eng::GameObject* Show(const eng::Vec3& position, int index);
};
