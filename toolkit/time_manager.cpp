// Slow motion and the ease back.
#include "toolkit/time_manager.h"

void TimeManager::Awake() {
  if (!Instance) Instance = this;
}

void TimeManager::DoSlowmotion(bool autoOff) {
  StopAllRoutines();
  eng::Time::SetTimeScale(slowdownFactor);
  // A shorter physics step keeps slowed bodies moving smoothly instead of in coarse jumps.
  eng::Time::SetFixedDeltaTime(slowdownFactor * kNormalFixedDeltaTime);
  if (autoOff) StartRoutine(RestoreTime());
}

void TimeManager::StopSlowmotion() {
  StopAllRoutines();
  StartRoutine(RestoreTime());
}

eng::Routine TimeManager::RestoreTime() {
  // Real time: the scaled clock barely moves while slowed.
  co_await eng::WaitRealSeconds{kRestoreDelay};
  const float s = eng::Time::timeScale();
  float t = 0.0f;
  while (t < 1.0f) {
    t += eng::Time::unscaledDeltaTime() / kRestoreDuration;
    eng::Time::SetTimeScale(s + (1.0f - s) * eng::Clamp01(t));
    eng::Time::SetFixedDeltaTime(kNormalFixedDeltaTime);
    co_await eng::NextFrame{};
  }
}
