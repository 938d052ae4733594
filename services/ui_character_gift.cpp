/*
 * Runs the panel as two timed routines, one for the arrival when the panel is enabled and one for
 * the opening when the box is pressed. isToClose links them to the buttons: it is false while the
 * opening runs, and both OpenGiftBox and Back return at once then.
 */
#include "services/ui_character_gift.h"

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "platform/animation.h"
#include "services/gift_parts.h"
#include "services/ui_coin_burst.h"
#include "toolkit/actions.h"

using namespace eng;
using gifts::RubyCounter;
using gifts::Shown;

void UICharacterGift::OnEnable() {
  Instance = this;
  StartRoutine(ShowGiftBox());
  RubyCounter(false);
}

void UICharacterGift::OnDisable() {
  // Cleared only if it still points here, so another panel enabled in the meantime keeps its
  // place.
  if (Instance.get() == this) Instance.reset();
}

Routine UICharacterGift::ShowGiftBox() {
  Shown(UIGiftBox, true);
  if (!UICar) co_return;
  // The slide is started, not awaited: it takes 0.2 s, and the squeeze begins after 0.17 s, just
  // as the car arrives.
  StartRoutine(Actions::Move(*UICar, Vec3(0.0f), 0.2f));
  co_await WaitSeconds{0.17f};
  if (UICar) co_await Actions::ZoomTo(*UICar, Vec3(0.9f, 1.0f, 0.0f), 0.1f);
  if (UICar) co_await Actions::ZoomTo(*UICar, Vec3(1.0f, 1.0f, 0.0f), 0.1f);
}

void UICharacterGift::OpenGiftBox() {
  if (!isToClose) return;
  isToClose = false;
  StartRoutine(StartToOpen());
}

Routine UICharacterGift::StartToOpen() {
  Shown(UIBackButton, false);
  Shown(UIUseCoinButton, false);
  // The box stays with the panel when the car leaves.
  if (UIGiftBox) UIGiftBox->transform().SetParent(&transform(), true);
  if (UICar) co_await Actions::Move(*UICar, Vec3(20.0f, 0.0f, 0.0f), 0.2f);
  // These two run alongside the car's drive to x = -850, so the box centres and grows while the
  // car leaves.
  if (UIGiftBox) StartRoutine(Actions::Move(*UIGiftBox, Vec3(0.0f), 0.2f));
  if (UIGiftBoxHolder)
    StartRoutine(Actions::ZoomTo(*UIGiftBoxHolder, Vec3(1.5f, 1.5f, 0.0f), 0.2f));
  if (UICar) co_await Actions::Move(*UICar, Vec3(-850.0f, 0.0f, 0.0f), 0.2f);
  if (UIGiftBoxAnimator) UIGiftBoxAnimator->SetTrigger("triggerToOpen");
  co_await Wait::one;
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySound(s->celebrate);
  if (particle) particle->Play();
  Shown(UIGiftBox, false);
  Shown(UIBackButton, true);
  // Set after the last wait, so Back stays blocked until the box is hidden.
  isToClose = true;
  isFinished = true;
}

void UICharacterGift::Back() {
  if (!isToClose) return;
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySound(s->button);
  // `info` is never assigned, so no catalogue item is selected here.
  RubyCounter(true);
}
