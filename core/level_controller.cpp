#include "core/level_controller.h"

#include <string>

#include "core/constants.h"
#include "core/controller.h"
#include "platform/prefs.h"

using eng::Prefs;

int LevelController::GetCurrentLevelIndex() { return Prefs::GetInt(Keys::Level); }

void LevelController::IncreaseLevel() {
  int n = GetCurrentLevelIndex() + 1;
  Prefs::SetInt(Keys::Level, n);
  if (Controller::self && Controller::self->environmentController)
    Controller::self->environmentController->CheckToUnlock(n);
  int p = Prefs::GetInt(Keys::PrefabLevelIndex) + 1;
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
  int e = GetCurrentIndex() + 1;
  Prefs::SetInt(Keys::Environment, e > max ? 1 : e);
}

void EnvironmentController::Initialise() {
  int index = debugEnv >= 0 ? debugEnv : GetCurrentIndex();
  eng::Prefab prefab =
      eng::Resources::Load("Prefabs/Environments/Environment" + std::to_string(index));
  eng::GameObject* o = eng::Instantiate(prefab);
  if (!o) return;
  current = o->GetComponentInChildren<EnvironmentView>(true);
  o->SetActive(true);
}
