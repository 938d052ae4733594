// Slow motion: drops the time scale (and the physics step with it) at once, and eases back to
// normal speed over real time.
#pragma once

#include "platform/engine.h"

class TimeManager : public eng::Component {
 public:
  // The first one created; empty once its object is gone.
  static inline eng::Ref<TimeManager> Instance;

  static constexpr float kNormalFixedDeltaTime = eng::Time::kDefaultFixedDeltaTime;
  static constexpr float kRestoreDelay = 0.2f;     // real seconds held slow before easing back
  static constexpr float kRestoreDuration = 0.4f;  // real seconds of the ease back to 1

  float slowdownFactor = 0.05f;
  float slowdownLength = 2.0f;

  // Slows time now; with autoOff it eases back by itself. Cancels an ease already running.
  void DoSlowmotion(bool autoOff);
  // Eases back to normal speed.
  void StopSlowmotion();

  void Awake() override;

 private:
  eng::Routine RestoreTime();
};
