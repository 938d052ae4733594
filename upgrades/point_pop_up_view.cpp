/*
 * Animates a label from the place where it was enabled, and provides the functions that fetch one
 * from the effect controller and write its text. OnEnable restores the start point, clock and full
 * opacity, because the same object is shown again after Disable.
 */
#include "upgrades/point_pop_up_view.h"

#include "core/controller.h"
#include "core/currency_controller.h"
#include "core/effect_controller.h"
#include "platform/render_data.h"

using namespace eng;

void PointPopUpView::OnEnable() {
  start_ = transform().position();
  elapsed_ = 0.0f;
  if (text) {
    Color c = text->color;
    c.a = 1.0f;
    text->color = c;
  }
}

void PointPopUpView::Update() {
  elapsed_ += Time::deltaTime();
  // A duration of zero or less finishes on the first update.
  const float t = showSeconds > 0.0f ? Clamp01(elapsed_ / showSeconds) : 1.0f;
  // Halfway through, 1 - 0.5 * 0.5 gives 0.75, so a rise of 0.8 has already covered 0.6.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quick at first, settling at the top
  transform().SetPosition(start_ + Vec3(0.0f, riseHeight * eased, 0.0f));
  if (text) {
    Color c = text->color;
    // At t = 0.75 the opacity is 0.5.
    c.a = t < 0.5f ? 1.0f : 2.0f * (1.0f - t);  // holds, then fades over the second half
    text->color = c;
  }
  if (t >= 1.0f) Disable();
}

void PointPopUpView::SetText(const std::string& value) {
  if (text) text->text = value;
}

void PointPopUpView::Disable() { gameObject().SetActive(false); }

namespace {
// Gives null when any link is absent, and both callers then do nothing.
PointPopUpView* Pop(const Vec3& position, PooledEffect::Index effect) {
  Controller* c = Controller::self.get();
  EffectController* effects = c ? c->effectController.get() : nullptr;
  GameObject* o = effects ? effects->Show(position, effect) : nullptr;
  return o ? o->GetComponentInChildren<PointPopUpView>(true) : nullptr;
}
}  // namespace

void ShowPointPopUp(const Vec3& position, PooledEffect::Index effect, const std::string& label) {
  if (PointPopUpView* popUp = Pop(position, effect)) popUp->SetText(label);
}

void ShowPointPopUp(const Vec3& position, PooledEffect::Index effect, int64_t gold) {
  PointPopUpView* popUp = Pop(position, effect);
  if (!popUp) return;
  std::string label = "+";
  label += CurrencyController::NumberFormat(gold);
  popUp->SetText(label);
}
