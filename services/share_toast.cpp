/*
 * Puts share notices on screen: Awake registers Show as NativeShare's notice handler, Show starts
 * the HideLater countdown, and OnDestroy of the registered toast withdraws the handler.
 */
#include "services/share_toast.h"

#include "platform/share.h"
#include "platform/ui.h"

using namespace eng;

void ShareToast::Awake() {
  if (Instance) return;
  Instance = this;
  if (toast) toast->SetActive(false);
  Ref<ShareToast> self(*this);
  NativeShare::Get().SetNotice([self](bool shared, const std::string& message) {
    if (self) self->Show(shared, message);
  });
}

void ShareToast::OnDestroy() {
  if (Instance.get() == this) NativeShare::Get().SetNotice({});
}

bool ShareToast::shown() const { return toast && toast->activeSelf(); }

void ShareToast::Show(bool /*shared*/, const std::string& message) {
  if (text) text->SetText(message);
  if (toast) toast->SetActive(true);
  // A second notice while the toast is up stops the earlier countdown, which would otherwise hide
  // the new message too soon.
  if (hiding_) StopRoutine(hiding_);
  hiding_ = StartRoutine(HideLater());
}

Routine ShareToast::HideLater() {
  co_await WaitRealSeconds{seconds};
  if (toast) toast->SetActive(false);
}
