// A shaft's collection box: miners empty their bags into it (through its trigger on
// Layers::CollectionBox), it counts the gold into the mined-but-unsold counter and tells the lift,
// and it hands the lift as much as fits when the lift stands at its shaft.
#pragma once

#include <functional>

#include "platform/engine.h"

namespace eng {
class TextMesh;
}
class ShaftView;
class GoldEffectView;

class CollectionBoxView : public eng::Component {
 public:
  eng::Ref<ShaftView> shaftView;  // its index orders the lift's visits
  float capacity = 100.0f;        // not consulted: the box takes any amount
  // Gold units in the box; lost on reload. A double: a box fills without limit, and a float would
  // stop counting single units past 2^24.
  double currentValue = 0.0;
  eng::Ref<eng::TextMesh> text;             // the total, in the short number format
  eng::Ref<GoldEffectView> goldEffectView;  // flight to the lift's particle point

  void Awake() override;
  void OnDisable() override;

  // A miner empties `value` into the box; `success(true)` lets it empty its bag.
  void Fill(float value, const std::function<void(bool)>& success);
  void ShowEffect(float value);
  // The lift stands at this box's shaft: hand over as much as fits.
  void Unload();
  void OnGoldCompleted();

 private:
  void ShowTotal();
  eng::Connection goldCompleted_;
};
