/*
 * Switches the panel between waiting and opening. Enabling it starts the drop-in and sets either
 * the countdown or the hint from the seconds left; pressing the box, if a gift is due, runs
 * StartToOpen, which stamps the time, plays the opening and credits the coins. isToClose is false
 * during that routine, which holds back both ShowWaiting and Back.
 */
#include "services/ui_free_gift.h"

#include <cmath>
#include <cstdio>

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "services/gift_parts.h"
#include "services/incentive_service.h"
#include "services/ui_coin_burst.h"
#include "toolkit/actions.h"

using namespace eng;
using gifts::RubyCounter;
using gifts::Shown;

namespace {
SoundManager* Sounds() { return SoundManager::Instance.get(); }
}  // namespace

void UIFreeGift::OnEnable() {
  Instance = this;
  // Must come before ShowWaiting, which returns at once while this is false.
  isToClose = true;
  StartRoutine(ShowGiftBox());
  RubyCounter(false);
  ShowWaiting();
}

void UIFreeGift::OnDisable() {
  if (Instance.get() == this) Instance.reset();
  RubyCounter(true);
}

void UIFreeGift::Update() {
  // The countdown's own visibility drives the refresh: once ShowWaiting hides it at zero, the
  // polling ends too.
  if (nextGiftText && nextGiftText->gameObject().activeSelf()) ShowWaiting();
}

void UIFreeGift::ShowWaiting() {
  if (!isToClose) return;  // the opening shows the gift instead
  const double left = IncentiveService::SecondsToNextFreeGift();
  if (nextGiftText) {
    nextGiftText->gameObject().SetActive(left > 0.0);
    if (left > 0.0) {
      // Rounded up, so the last fraction of a second still reads 00:00:01; 3725.2 s left becomes
      // 3726 and shows 01:02:06.
      const long s = static_cast<long>(std::ceil(left));
      char buf[48];
      std::snprintf(buf, sizeof buf, "NEXT GIFT IN %02ld:%02ld:%02ld", s / 3600, s / 60 % 60,
                    s % 60);
      nextGiftText->SetText(buf);
    }
  }
  Shown(tutorial, left <= 0.0);
}

Routine UIFreeGift::ShowGiftBox() {
  Shown(UIGiftBox, true);
  if (UIGiftValue) UIGiftValue->gameObject().SetActive(false);
  if (!UIGiftBoxHolder) co_return;
  // The holder starts 530 units up and drops to the centre; the squash to 0.75 height below begins
  // as it lands.
  UIGiftBoxHolder->transform().SetLocalPosition(Vec3(0.0f, 530.0f, 0.0f));
  StartRoutine(Actions::Move(*UIGiftBoxHolder, Vec3(0.0f), 0.2f));
  co_await WaitSeconds{0.17f};
  if (UIGiftBoxHolder) co_await Actions::ZoomTo(*UIGiftBoxHolder, Vec3(1.0f, 0.75f, 0.0f), 0.1f);
  if (UIGiftBoxHolder) co_await Actions::ZoomTo(*UIGiftBoxHolder, Vec3(1.0f, 1.0f, 0.0f), 0.1f);
}

void UIFreeGift::OpenGiftBox() {
  if (!IncentiveService::IsFreeGiftDue()) return;  // once per interval
  StartRoutine(StartToOpen());
}

Routine UIFreeGift::StartToOpen() {
  // Saved before the first wait, so the stamp marks the start of the opening, not the moment of
  // the credit.
  IncentiveService::SaveCurrentTime(Keys::DAILY_OFFER_TIME);
  IncentiveService::SetFlagToFirstTimeOffer();
  isToClose = false;
  Shown(tutorial, false);
  Shown(backButton, false);
  if (nextGiftText) nextGiftText->gameObject().SetActive(false);
  if (UIGiftBoxAnimator) UIGiftBoxAnimator->SetTrigger("triggerToOpen");
  co_await Wait::one;
  if (SoundManager* s = Sounds()) SoundManager::PlaySound(s->celebrate);
  Shown(UIGiftBox, false);
  const int index = Random::Range(0, static_cast<int>(giftvalues.size()));
  const int32_t amount = giftvalues[static_cast<size_t>(index)];
  // Credited outside the widget checks, so a panel without the value text or the burst still pays
  // out.
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, amount);
  if (UIGiftValue) {
    UIGiftValue->SetText(std::to_string(amount));
    UIGiftValue->gameObject().SetActive(true);
  }
  if (coinParticleSystem) coinParticleSystem->Play();
  Shown(backButton, true);
  isToClose = true;
}

void UIFreeGift::Back() {
  if (!isToClose) return;
  if (SoundManager* s = Sounds()) SoundManager::PlaySound(s->button);
}
