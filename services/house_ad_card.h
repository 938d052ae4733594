// The game's own ads, for the house network: a full-screen card with a countdown for
// interstitials and rewarded videos, and a strip at the bottom for the banner. The card of an
// interstitial can be closed once its countdown has ended; a rewarded video can be skipped at any
// moment, but only a card that ran to its end earns the reward. Counts real time, so a paused game
// does not hold the card.
#pragma once

#include "platform/ads_network.h"
#include "platform/engine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class HouseAdCard : public eng::Component, public eng::AdPresenter {
 public:
  static inline eng::Ref<HouseAdCard> Instance;

  eng::Ref<eng::GameObject> card;  // the full-screen layer, on while an ad is shown
  eng::Ref<eng::Text> kindText;    // what the card is ("REWARDED VIDEO", "AD")
  eng::Ref<eng::Text> countdownText;
  eng::Ref<eng::Image> progress;  // a horizontal fill that grows to the end
  eng::Ref<eng::GameObject> closeButton;
  eng::Ref<eng::Text> closeText;
  eng::Ref<eng::GameObject> banner;
  float interstitialSeconds = 3.0f;
  float rewardedSeconds = 8.0f;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool OpenFullScreen(eng::AdFormat format, Closed closed) override;
  bool fullScreenOpen() const override { return open_; }
  void ShowBanner(bool shown) override;

  // The card's close button.
  void Close();
  bool countdownOver() const { return open_ && left_ <= 0.0f; }
  eng::AdFormat format() const { return format_; }

 private:
  void Refresh();
  void Finish(bool watched);

  bool open_ = false;
  eng::AdFormat format_ = eng::AdFormat::Interstitial;
  float length_ = 0.0f;
  float left_ = 0.0f;
  Closed closed_;
};
