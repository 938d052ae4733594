/*
 * Answers ad requests with a presenter that draws inside the game, and turns each step into a
 * listener event. Load only records the unit id for its format, Show checks that record before
 * asking the presenter to draw, and the presenter's close callback sends the last events of a
 * full-screen ad. The presenter has to be set before Load, because changing it clears the records.
 */
#include "engine/services/house_ads.h"

#include "platform/log.h"

namespace eng {

HouseAdsNetwork::HouseAdsNetwork() : alive_(std::make_shared<bool>(true)) {}

HouseAdsNetwork::~HouseAdsNetwork() { *alive_ = false; }

void HouseAdsNetwork::Report(AdFormat format, AdEvent event, const std::string& adUnitId,
                             int error) {
  if (listener_) listener_(format, event, adUnitId, error);
}

void HouseAdsNetwork::SetPresenter(AdPresenter* presenter) {
  // Installing the same presenter again keeps the loaded units and the banner flag.
  if (presenter == presenter_) return;
  presenter_ = presenter;
  loaded_ = {};
  bannerShown_ = false;
}

void HouseAdsNetwork::Load(AdFormat format, const std::string& adUnitId) {
  // An empty id is refused because an empty string in loaded_ means that nothing is loaded.
  if (!presenter_ || adUnitId.empty()) {
    Report(format, AdEvent::FailedToLoad, adUnitId, kNoPresenter);
    return;
  }
  LoadedUnit(format) = adUnitId;
  Report(format, AdEvent::Loaded, adUnitId);
}

bool HouseAdsNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  return presenter_ && !adUnitId.empty() && LoadedUnit(format) == adUnitId &&
         !presenter_->fullScreenOpen();
}

void HouseAdsNetwork::Show(AdFormat format, const std::string& adUnitId) {
  if (format == AdFormat::Banner) {
    if (!presenter_ || LoadedUnit(format) != adUnitId || adUnitId.empty() || bannerShown_) return;
    // Each time the strip comes up it carries a fresh house ad: that is a load.
    bannerShown_ = true;
    presenter_->ShowBanner(true);
    Report(format, AdEvent::Loaded, adUnitId);
    return;
  }
  if (!IsReady(format, adUnitId)) {
    // For a non-empty id, once presenter and unit are ruled out, only a covered screen can have
    // made IsReady fail.
    const int why = !presenter_                      ? kNoPresenter
                    : LoadedUnit(format) != adUnitId ? kNotLoaded
                                                     : kScreenCovered;
    Report(format, AdEvent::FailedToDisplay, adUnitId, why);
    return;
  }
  // The presenter may hold the callback longer than this network lives, so it must check alive
  // before it touches this.
  std::weak_ptr<bool> alive = alive_;
  auto closed = [this, alive, format, adUnitId](bool watched) {
    auto on = alive.lock();
    if (!on || !*on) return;
    // The reward goes out before Dismissed, so a listener that finishes on Dismissed already has
    // it.
    if (format == AdFormat::Rewarded && watched) Report(format, AdEvent::Rewarded, adUnitId);
    Report(format, AdEvent::Dismissed, adUnitId);
  };
  if (!presenter_->OpenFullScreen(format, closed)) {
    Report(format, AdEvent::FailedToDisplay, adUnitId, kScreenCovered);
    return;
  }
  Report(format, AdEvent::Displayed, adUnitId);
}

void HouseAdsNetwork::HideBanner(const std::string& /*adUnitId*/) {
  if (!bannerShown_) return;
  bannerShown_ = false;
  if (presenter_) presenter_->ShowBanner(false);
}

}  // namespace eng
