// Selectables: the press / hover tint, buttons and toggles.
#include "engine/ui/internal.h"

namespace eng {

// Falls back in order: the assigned graphic, then the one recorded in the rect transform's parts,
// then a component lookup for objects without a RectTransform. The result can be null, so callers
// check it.
Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  if (RectTransform* rt = rectTransform()) return UIAccess::PartsOf(*rt).graphic;
  return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  RectTransform* rt = rectTransform();
  return !rt || UIAccess::PartsOf(*rt).interactable;
}

// Disabled beats pressed and pressed beats hovered. A pointer that leaves while held keeps the
// pressed colour, since OnPointerExit clears only hovered_.
void Selectable::RefreshTint() {
  if (transition != Transition::ColorTint) return;
  Graphic* g = target();
  if (!g) return;
  Color c = !IsInteractable() ? colors.disabledColor
            : pressed_        ? colors.pressedColor
            : hovered_        ? colors.highlightedColor
                              : colors.normalColor;
  g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = IsInteractable();
  RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = false;
  RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  RefreshTint();
}

void Selectable::OnEnable() {
  UIBehaviour::OnEnable();
  RefreshTint();
}

// The event system skips disabled components, so an up or exit arriving while this one is off
// never reaches it. Without the reset here it would come back still tinted as pressed or hovered.
void Selectable::OnDisable() {
  UIBehaviour::OnDisable();
  pressed_ = false;
  hovered_ = false;
  if (Graphic* g = target(); g && transition == Transition::ColorTint) g->SetTint(Color(1.0f));
}

// Checked again here because the button may have stopped being interactable between the press and
// the release.
void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Raise();
}

// Setting the current value raises nothing. The graphic is updated first, so listeners already see
// the new state.
void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetTint(Color(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace eng
