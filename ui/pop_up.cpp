/*
 * Drives one dialog canvas that holds two alternative boxes, a question and a revive offer. Open
 * fills in the question box and shows it with or without a zoom, while OpenRevivePopUp swaps the
 * boxes and shows its own at once. Buttons end in Close, which closes immediately if the revive
 * box is active and otherwise starts the zoom-out routine. ShowLayer and HideLayer switch the
 * canvas and its ModalLayers entry together, so the two stay in step.
 */
#include "ui/pop_up.h"

#include <utility>

#include "audio/sound_manager.h"
#include "platform/ui.h"
#include "toolkit/actions.h"
#include "ui/modal_layers.h"

using namespace eng;

namespace {
void Shown(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
void Caption(const Ref<Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
void ClickSound() {
  SoundManager* sounds = SoundManager::Instance.get();
  SoundManager::PlaySound(sounds ? sounds->button.get() : nullptr);
}
}  // namespace

void PopUp::Awake() {
  if (Instance) return;  // a second pop-up neither registers nor hides itself
  Instance = this;
  Shown(canvas, false);
}

void PopUp::Open(const std::string& title, const std::string& details,
                 const std::string& submitText, const std::string& cancelText,
                 bool withoutAnimation, Callback onSubmit, Callback onCancel) {
  // Close picks its immediate path by this object's active flag, so a revive box left on would
  // make the question box skip its closing zoom.
  Shown(revivePopUp, false);
  Shown(popUpBox, true);
  isSubmitClicked = std::move(onSubmit);
  isCancelClicked = std::move(onCancel);
  Caption(titleTextValue, title);
  Caption(detailsTextValue, details);
  cancelAnimation = withoutAnimation;
  // Both buttons start hidden and only a non-empty text brings one back, so an empty cancelText
  // gives a dialog with a single button.
  Shown(submit, false);
  Shown(cancel, false);
  if (!submitText.empty()) {
    Caption(submitTextValue, submitText);
    Shown(submit, true);
  }
  if (!cancelText.empty()) {
    Caption(cancelTextValue, cancelText);
    Shown(cancel, true);
  }
  if (cancelAnimation)
    OpenWithoutAnimation();
  else
    StartRoutine(StartToOpen());
}

void PopUp::ShowLayer(const char* name) {
  Shown(canvas, true);
  ModalLayers::Shown(*this, name);
}

void PopUp::HideLayer() {
  Shown(canvas, false);
  ModalLayers::Hidden(*this);
}

void PopUp::OpenWithoutAnimation() {
  ShowLayer(kLayerName);
  if (panel) {
    Color c = panel->GetColor();
    c.w = kPanelAlpha;
    panel->SetColor(c);
  }
  SetBoxScale(kRestScale);
  isOpen = true;
}

void PopUp::OpenRevivePopUp(Callback onSubmit, Callback onCancel) {
  Shown(popUpBox, false);
  ShowLayer(kReviveLayerName);
  Shown(revivePopUp, true);
  isSubmitClicked = std::move(onSubmit);
  isCancelClicked = std::move(onCancel);
  isOpen = true;
}

void PopUp::SetBoxScale(const Vec3& scale) {
  if (popUpBox) popUpBox->transform().SetLocalScale(scale);
}

Routine PopUp::StartToOpen() {
  ShowLayer(kLayerName);
  FadePanel(kPanelAlpha);
  SetBoxScale(kHiddenScale);
  if (popUpBox) co_await Actions::ZoomTo(*popUpBox, kOvershootScale, kZoomDuration);
  // Started without waiting, so isOpen turns true while the box is still settling from the
  // overshoot to its rest scale.
  if (popUpBox) StartRoutine(Actions::ZoomTo(*popUpBox, kRestScale, kZoomDuration));
  isOpen = true;
}

void PopUp::FadePanel(float alpha) {
  if (!panel) return;
  // Only a fade to full alpha is first reset to transparent; for another target, such as 0 on
  // closing, the panel's present alpha is left alone beforehand.
  if (alpha == 1.0f) {
    Color c = panel->GetColor();
    c.w = 0.0f;
    panel->SetColor(c);
  }
  StartRoutine(Actions::FadeTo(*panel, alpha, kFadeDuration));
}

void PopUp::Submit() {
  ClickSound();
  if (cancelAnimation) {
    // Copied first: the callback may open the pop-up again and replace the pair.
    Callback onSubmit = isSubmitClicked;
    if (onSubmit) onSubmit(true);
    // No callback is passed on, because it has already run above.
    Close();
  } else {
    Close(isSubmitClicked);
  }
}

void PopUp::Cancel() {
  ClickSound();
  Close(isCancelClicked);
}

void PopUp::Close(Callback isClicked) {
  if (revivePopUp && revivePopUp->activeSelf()) {
    Shown(revivePopUp, false);
    HideLayer();
    isOpen = false;
    // Called after the state is settled, so a callback that opens the pop-up again is not undone
    // by this close.
    if (isClicked) isClicked(true);
    return;
  }
  StartRoutine(StartToClose(std::move(isClicked)));
}

Routine PopUp::StartToClose(Callback isClicked) {
  FadePanel(0.0f);
  if (popUpBox) co_await Actions::ZoomTo(*popUpBox, kOvershootScale, kZoomDuration);
  if (popUpBox) co_await Actions::ZoomTo(*popUpBox, kHiddenScale, kZoomDuration);
  HideLayer();
  isOpen = false;
  if (isClicked) isClicked(true);
}
