/*
 * Counts the bar down and reports the outcome through events. Click clears isRunning, so the
 * countdown cannot also run out and close the offer while the video plays; the result comes later,
 * through the ad service's callback.
 */
#include "ui/ui_video_offer.h"

#include "audio/sound_manager.h"
#include "platform/ui.h"
#include "services/ad_service.h"

using namespace eng;

void UIVideoOffer::OnEnable() {
  deltaTime = 1.0f;
  isRunning = true;
  if (skipButton) skipButton->SetActive(false);
  if (fillImage) fillImage->fillAmount = 1.0f;
}

void UIVideoOffer::Update() {
  if (!isRunning) return;
  if (deltaTime > 0.0f) {
    deltaTime -= Time::deltaTime() * kRate;
    // The bar falls by 0.125 a second, so the button appears after about (1 - 0.6) / 0.125 = 3.2
    // s.
    if (deltaTime < kSkipBelow && skipButton && !skipButton->activeSelf())
      skipButton->SetActive(true);
    if (fillImage) fillImage->fillAmount = deltaTime;
    return;
  }
  // Cleared before the event, so a listener that enables the offer again does not have its new run
  // stopped here.
  isRunning = false;
  onClosed.Raise();
}

void UIVideoOffer::Click() {
  isRunning = false;
  onVideoStarted.Raise();
  if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySound(s->button);
  Ref<UIVideoOffer> self(this);
  if (AdService* ads = AdService::Instance.get())
    ads->ShowVideoAd([self](bool watched) {
      // The offer may be destroyed before the video ends.
      if (!self) return;
      (watched ? self->onVideoFinished : self->onVideoNotFinished).Raise();
    });
}

void UIVideoOffer::Close() {
  isRunning = false;
  onClosed.Raise();
}
