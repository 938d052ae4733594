// The advertising network behind the game's ad scheduler. No network is connected on this
// machine: every availability query answers "not available", and every load or show request is
// logged and ends with its failure callback, inside the call.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class AdFormat { Interstitial, Rewarded, Banner };

const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

class AdsNetwork {
 public:
  using Done = std::function<void(bool success)>;

  virtual ~AdsNetwork() = default;
  virtual void Initialise(Done done) = 0;
  virtual bool IsAvailable(AdFormat format, const std::string& adUnitId) const = 0;
  // `done` runs once: loaded or not.
  virtual void Load(AdFormat format, const std::string& adUnitId, Done done) = 0;
  // `done` runs once: true when shown (for a rewarded video: watched to the end).
  virtual void Show(AdFormat format, const std::string& adUnitId, Done done) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // The backend the game talks to. Does not take ownership; nullptr goes back to the
  // unconnected network.
  static AdsNetwork& Get();
  static void Install(AdsNetwork* network);
};

class UnconnectedAdsNetwork : public AdsNetwork {
 public:
  void Initialise(Done done) override;
  bool IsAvailable(AdFormat format, const std::string& adUnitId) const override;
  void Load(AdFormat format, const std::string& adUnitId, Done done) override;
  void Show(AdFormat format, const std::string& adUnitId, Done done) override;
  void HideBanner(const std::string& adUnitId) override;

  int requests() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace eng
