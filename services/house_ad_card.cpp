/*
 * Presents the house network's ads on one reusable card. OpenFullScreen starts a countdown and
 * keeps the network's callback, Update runs the time down and redraws, and Close or OnDestroy ends
 * in Finish, which reports whether the ad was watched to its end.
 */
#include "services/house_ad_card.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"

using namespace eng;

void HouseAdCard::Awake() {
  if (!Instance) Instance = this;
  if (card) card->SetActive(false);
  if (banner) banner->SetActive(false);
  if (Instance.get() == this) AdsNetwork::Get().SetPresenter(this);
}

void HouseAdCard::OnDestroy() {
  // Tells a waiting caller that the ad was not watched, so it is not left without an answer.
  if (open_) Finish(false);
  if (AdsNetwork::Get().presenter() == this) AdsNetwork::Get().SetPresenter(nullptr);
}

bool HouseAdCard::OpenFullScreen(AdFormat format, Closed closed) {
  // A refusal leaves the card already open, and its callback, untouched.
  if (open_ || !card || format == AdFormat::Banner) return false;
  open_ = true;
  format_ = format;
  length_ = format == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds;
  left_ = length_;
  closed_ = std::move(closed);
  card->SetActive(true);
  Refresh();
  return true;
}

void HouseAdCard::ShowBanner(bool shown) {
  if (banner) banner->SetActive(shown);
}

void HouseAdCard::Update() {
  if (!open_) return;
  left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime());
  Refresh();
}

void HouseAdCard::Refresh() {
  const bool rewarded = format_ == AdFormat::Rewarded;
  const bool over = left_ <= 0.0f;
  if (kindText) kindText->SetText(rewarded ? "REWARDED VIDEO" : "AD");
  if (countdownText) {
    // Rounded up, so 7.2 s left reads 8 and 0 is never shown as a number.
    const int s = static_cast<int>(std::ceil(left_));
    countdownText->SetText(over       ? (rewarded ? "REWARD EARNED!" : "THANKS FOR WATCHING")
                           : rewarded ? "REWARD IN " + std::to_string(s)
                                      : "CLOSE IN " + std::to_string(s));
  }
  // With 2 of 8 s left the fill is 0.75. A length of zero counts as full, which avoids a division
  // by zero.
  if (progress) progress->fillAmount = length_ > 0.0f ? 1.0f - left_ / length_ : 1.0f;
  // A rewarded video may be skipped (without its reward); an interstitial waits for its end.
  if (closeButton) closeButton->SetActive(rewarded || over);
  if (closeText) closeText->SetText(over ? "CLOSE" : "SKIP");
}

void HouseAdCard::Close() {
  if (!open_) return;
  if (format_ != AdFormat::Rewarded && left_ > 0.0f) return;
  Finish(left_ <= 0.0f);
}

void HouseAdCard::Finish(bool watched) {
  // The card is closed and its callback taken out before the call, so the callback may open the
  // next card at once.
  open_ = false;
  if (card) card->SetActive(false);
  Closed closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed(watched);
}
