// Short-lived pooled effects by template index (PooledEffect): strike sparks, a gold burst, and
// the two point pop-ups carrying a text label.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "toolkit/object_pool.h"

// The pooled effects; each value is its template's index in the effect pool.
namespace PooledEffect {
enum Index : int { StrikeSparks = 0, GoldBurst = 1, PointPopUp = 2, SoldPopUp = 3, Count = 4 };
}  // namespace PooledEffect

class EffectController : public eng::Component {
 public:
  // The pool whose templates are the effects, in PooledEffect's order.
  eng::Ref<ObjectPool> pool;

  // A free instance of template `index`, moved to `position` (world), switched on and its
  // particle system started. nullptr without a pool, and for an effect that switches itself off
  // far off the screen (OffscreenEffect) when `position` is: that one is passed over at once,
  // taking what its start would take from the game's random numbers.
  eng::GameObject* Show(const eng::Vec3& position, int index);
  // Whether an effect at `position` would show: false far off the screen.
  static bool Shows(const eng::Vec3& position);

 private:
  std::vector<int8_t> offscreen_;  // by template: 1 passed over far off the screen, -1 not known
};
