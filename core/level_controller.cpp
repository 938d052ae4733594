#include "core/level_controller.h"

#include <algorithm>
#include <string>

#include "core/cmath.h"
#include "core/constants.h"
#include "core/controller.h"
#include "platform/prefs.h"

using eng::Prefs;

// Stored counters are read defensively: a value no version of the game writes (negative, or one
// step from wrapping) reads as the nearest sane one.
int LevelController::GetCurrentLevelIndex() { return std::max(0, Prefs::GetInt(Keys::Level)); }

void LevelController::IncreaseLevel() {
  int n = SaturatingAdd(GetCurrentLevelIndex(), 1);
  Prefs::SetInt(Keys::Level, n);
  if (Controller::self && Controller::self->environmentController)
    Controller::self->environmentController->CheckToUnlock(n);
  int p = SaturatingAdd(Prefs::GetInt(Keys::PrefabLevelIndex), 1);
  Prefs::SetInt(Keys::PrefabLevelIndex, p > maxLevel ? 1 : p);
}

void LevelController::CheckToUnlockLevel(bool w) {
  if (w) IncreaseLevel();
}

int EnvironmentController::GetCurrentIndex() { return Prefs::GetInt(Keys::Environment); }

void EnvironmentController::CheckToUnlock(int levelNo) {
  if (levelNo % 5 == 0 || !Prefs::HasKey(Keys::Environment)) Increase();
}

void EnvironmentController::Increase() {
  int e = SaturatingAdd(GetCurrentIndex(), 1);
  Prefs::SetInt(Keys::Environment, e > max ? 1 : e);
}

void EnvironmentController::Initialise() {
  // Only environments 0 ... max exist; a stored index outside them reads as the first.
  int index = debugEnv >= 0 ? debugEnv : GetCurrentIndex();
  if (index < 0 || index > max) index = 0;
  eng::Prefab prefab =
      eng::Resources::Load("Prefabs/Environments/Environment" + std::to_string(index));
  eng::GameObject* o = eng::Instantiate(prefab);
  if (!o) return;
  current = o->GetComponentInChildren<EnvironmentView>(true);
  o->SetActive(true);
}
