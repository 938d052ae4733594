// The "house" advertising network: the game's own ads, drawn by the presenter the game installs
// (a full-screen card for interstitials and rewarded videos, a strip for the banner). Nothing
// leaves the machine. An ad unit is ready once loaded while a presenter is installed and nothing
// covers the screen; a loaded ad stays loaded after it was shown (the house has only its own).
// A rewarded video earns its reward only when the card ran to its end before it was closed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ads_network.h"

namespace eng {

class HouseAdsNetwork : public AdsNetwork {
 public:
  // Error codes of the failure reports.
  static constexpr int kNoPresenter = 1;
  static constexpr int kNotLoaded = 2;
  static constexpr int kScreenCovered = 3;

  HouseAdsNetwork();
  ~HouseAdsNetwork() override;

  const char* name() const override { return "house"; }
  bool connected() const override { return true; }
  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  // A new presenter (or none) forgets what was loaded: the next scene loads again.
  void SetPresenter(AdPresenter* presenter) override;
  AdPresenter* presenter() const override { return presenter_; }

  bool bannerShown() const { return bannerShown_; }

 private:
  void Report(AdFormat format, AdEvent event, const std::string& adUnitId, int error = 0);
  std::string& LoadedUnit(AdFormat format) { return loaded_[static_cast<size_t>(format)]; }
  const std::string& LoadedUnit(AdFormat format) const {
    return loaded_[static_cast<size_t>(format)];
  }

  Listener listener_;
  AdPresenter* presenter_ = nullptr;
  std::array<std::string, 3> loaded_;  // the loaded unit per format, empty when none
  bool bannerShown_ = false;
  // Cleared when the network goes, so a card closing later reports nothing.
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
