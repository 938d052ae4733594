/*
 * Polls the cage's height to switch the shared motor sound, and rings the bell from a lift event.
 */
#include "audio/lift_sound.h"

#include <cmath>

#include "audio/sound_manager.h"
#include "mine/lift_view.h"

using namespace eng;

void LiftSound::Awake() {
  if (!lift) lift = GetComponent<LiftView>();
}

void LiftSound::OnEnable() {
  if (!lift) return;
  arrived_ = lift->OnReadyToUnload.Subscribe([] {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAt(sound->bellSound);
  });
}

void LiftSound::OnDisable() {
  arrived_.Disconnect();
  // Update no longer runs once disabled, so a running motor would be left on.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->SetMotor(false);
}

void LiftSound::Update() {
  LiftView* l = lift.get();
  SoundManager* sound = SoundManager::Instance.get();
  if (!l || !l->holder || !sound) return;
  const float y = l->holder->transform().position().y;
  // A moment without motion stops the motor, so an easing at the end does not stutter it.
  still_ = seen_ && std::abs(y - lastY_) > 1e-4f ? 0.0f : still_ + Time::deltaTime();
  lastY_ = y;
  seen_ = true;
  // At 60 frames a second, about nine still frames pass before the motor stops.
  sound->SetMotor(still_ < 0.15f);
}
