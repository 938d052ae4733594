// The rating prompt: the already-rated flag, the store page of the game, the rule that says when
// the prompt is due (a configured level reached, or long enough since it was last shown) and the
// prompt itself, a dimmed screen with a box whose buttons rate (store page) or close.
//
// A "DAILY_RATE_TIME" that cannot be read counts as absent: the due check stamps it afresh and
// answers false. A stamp in the future gives a negative age: not due.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "services/time_stamp.h"

namespace eng {
class Image;
}

class RateService : public eng::Component {
 public:
  static inline eng::Ref<RateService> Instance;

  static inline const std::string DAILY_RATE_TIME = "DAILY_RATE_TIME";
  static inline const std::string ALREADY_RATED = "ALREADY_RATED";
  // Hours normally, seconds with `debug` on.
  static constexpr int MAX_HOURS_TO_SHOW_DAILY_RATE = 259200;
  static constexpr const char* kLevelReason = "4th level finished";
  static constexpr const char* kDailyReason = "daily rate";

  // Animation constants, seconds.
  static constexpr float kFadeDuration = 0.2f;
  static constexpr float kZoomDuration = 0.2f;
  static inline const eng::Vec3 kOvershootScale{1.1f, 1.1f, 0.0f};
  static inline const eng::Vec3 kRestScale{1.0f, 1.0f, 0.0f};
  static inline const eng::Vec3 kHiddenScale{0.0f, 0.0f, 0.0f};

  eng::Ref<eng::GameObject> canvas;  // the prompt's layer; starts switched off in the scene
  eng::Ref<eng::Image> panel;        // full-screen dimmer; only its alpha changes
  eng::Ref<eng::GameObject> popUpBox;
  bool debug = false;
  bool isOpen = false;
  int32_t afterNumOFLevelShowRateUs = 3;
  bool isLevelRateShowing = false;
  // Calls of IsToShowDailyRating in this process.
  static inline int32_t RATE_SHOW_COUNT = 0;

  void Awake() override {
    if (!Instance) Instance = this;
  }

  bool IsToShowDailyRating();
  void ShowRatingPopUp();
  // The prompt's buttons.
  void Rate();
  void Close();
  static bool IsAlreadyRated();
  static void SetFlagToRate();
  // Opens the store page: the prefix setting followed by the application's identifier.
  static void RateAction();
  static std::string StorePage();
  static void RequestReview() {}
  static void SaveCurrentTime(const std::string& key);
  static std::optional<LocalDateTime> GetTime(const std::string& timeString);

 private:
  const char* Reason() const { return isLevelRateShowing ? kLevelReason : kDailyReason; }
  void FadePanel(float alpha);
  eng::Routine StartToOpen();
  eng::Routine StartToClose();
};
