// The "+amount" label of the pooled point pop-up effects: it rises a little and fades, then
// switches itself off, which returns it to the effect pool.
#pragma once

#include <cstdint>
#include <string>

#include "core/effect_controller.h"
#include "platform/engine.h"

namespace eng {
class TextMesh;
}

class PointPopUpView : public eng::Component {
 public:
  eng::Ref<eng::TextMesh> text;  // the label, in the 3-D scene
  float riseHeight = 0.8f;       // units it rises while shown
  float showSeconds = 0.9f;      // how long it is shown

  void OnEnable() override;
  void Update() override;
  void SetText(const std::string& value);
  // Hides the label's object, which returns it to the effect pool.
  void Disable();

 private:
  eng::Vec3 start_{0.0f};
  float elapsed_ = 0.0f;
};

// Shows point pop-up effect `effect` (PointPopUp or SoldPopUp) at `position` with `label`;
// nothing without effects.
void ShowPointPopUp(const eng::Vec3& position, PooledEffect::Index effect,
                    const std::string& label);
// The same with "+gold" in the short number format, written only when the pop-up shows.
void ShowPointPopUp(const eng::Vec3& position, PooledEffect::Index effect, int64_t gold);
