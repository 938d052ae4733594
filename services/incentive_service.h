// The offer bookkeeping: the stamp of the last free gift and the first-time-offer flag, the liked
// flag, and when the next free gift is due. Owns the time-stamp string the rating prompt uses too.
//
// A free gift is due once per interval: when "DAILY_OFFER_TIME" is absent, or at least
// freeGiftInterval seconds old. A stamp that cannot be read (garbage, missing parts, numbers out of
// range) counts as no stamp: one gift is due, and taking it writes a good stamp. A stamp in the
// future (the clock was set back) counts as taken now: it is rewritten with the present moment,
// so the wait is one interval at most and never repeats a gift.
#pragma once

#include <optional>
#include <string>

#include "platform/engine.h"
#include "services/time_stamp.h"

class IncentiveService : public eng::Component {
 public:
  // The first service created; empty once its object is gone.
  static inline eng::Ref<IncentiveService> Instance;
  // Seconds between two free gifts (scene setting; a day unless the scene says otherwise).
  static constexpr double kDefaultFreeGiftInterval = 24.0 * 60.0 * 60.0;
  double freeGiftInterval = kDefaultFreeGiftInterval;

  void Awake() override {
    if (!Instance) Instance = this;
  }

  // Stores the time-stamp string of now under `key`.
  static void SaveCurrentTime(const std::string& key);
  static std::optional<LocalDateTime> GetTime(const std::string& timeString);
  static void SetFlagToFirstTimeOffer();
  void CheckOffer() {}
  void ShowCoinGetEffect() {}
  // The running score is a multiple of 10 (true at 0).
  static bool IsToGiveStar();
  static bool IsFBLiked();
  static void SetFlagToFBLiked();

  // Whether a free gift may be taken now (see the file comment).
  static bool IsFreeGiftDue();
  // Seconds until the next free gift is due; 0 when it is due.
  static double SecondsToNextFreeGift();
  // The interval of the registered service, or the default.
  static double FreeGiftInterval();
};
