// The advertising network behind the game's ad scheduler: loading and showing three formats by
// ad unit id, and the network's reports about them, delivered to one listener on the main thread.
//
// Two networks exist on the desktop: "house" (engine/services: HouseAdsNetwork), which shows the
// game's own full-screen card through the presenter the game installs, and "none", which is not
// connected: it serves no format, so nothing is ever loaded, ready or shown. Until a program
// installs one, "none" serves.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class AdFormat { Interstitial, Rewarded, Banner };

const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

// What the network reports about an ad unit.
enum class AdEvent {
  Loaded,
  FailedToLoad,
  Displayed,        // a full-screen ad covers the game now
  FailedToDisplay,  // a show request that ended without showing
  Clicked,
  Rewarded,  // a rewarded video ran to its end: the reward is earned (before Dismissed)
  Dismissed,
};

const char* AdEventName(AdEvent event);

// The screen side of a network whose ads the game draws itself.
class AdPresenter {
 public:
  using Closed = std::function<void(bool watchedToTheEnd)>;

  virtual ~AdPresenter() = default;
  // Covers the screen with a full-screen ad and calls `closed` once when it goes away (also when
  // the presenter itself goes away first). False, without calling `closed`, when it cannot now.
  virtual bool OpenFullScreen(AdFormat format, Closed closed) = 0;
  virtual bool fullScreenOpen() const = 0;
  virtual void ShowBanner(bool shown) = 0;
};

class AdsNetwork {
 public:
  using Listener = std::function<void(AdFormat format, AdEvent event, const std::string& adUnitId,
                                      int errorCode)>;

  virtual ~AdsNetwork() = default;
  // "house", "none".
  virtual const char* name() const = 0;
  // Whether the network serves ads at all; the scheduler assigns no ad unit ids when it does not.
  virtual bool connected() const = 0;
  // Reports go here from now on (empty: nowhere). Only the registered scheduler listens.
  virtual void SetListener(Listener listener) = 0;
  // Ends in Loaded or FailedToLoad, at once or later.
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  // Loaded and able to show now.
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  // A full-screen format ends in Displayed ... Dismissed, or FailedToDisplay. A banner stays up
  // until HideBanner.
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  // Where a network that draws through the game shows its ads; others ignore it. The presenter
  // clears it (nullptr) when it goes away.
  virtual void SetPresenter(AdPresenter* /*presenter*/) {}
  virtual AdPresenter* presenter() const { return nullptr; }

  // The backend the game talks to. Does not take ownership; nullptr goes back to "none".
  static AdsNetwork& Get();
  static void Install(AdsNetwork* network);
};

// "none": no network connected. Every request is refused at once with a failure report.
class UnconnectedAdsNetwork : public AdsNetwork {
 public:
  const char* name() const override { return "none"; }
  bool connected() const override { return false; }
  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat, const std::string&) const override { return false; }
  void Show(AdFormat format, const std::string& adUnitId) override;
  void HideBanner(const std::string&) override {}

  int requests() const { return requests_; }

 private:
  Listener listener_;
  int requests_ = 0;
};

}  // namespace eng
