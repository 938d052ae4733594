// The persistent level counters, and the reference to the mine's root view.
#pragma once

#include "platform/engine.h"

class LevelView;

class LevelController : public eng::Component {
 public:
  eng::Ref<LevelView> currentLevelView;
  int maxLevel = 4;
  bool win = false;
  int debugLevel = -1;
  bool isRandom = false;
  // When play of the level began, on the engine's real-time clock (seconds; pauses count).
  double levelStartTime = eng::Time::unscaledTime();
  int totalEnemies = 0;
  int currentKilledEnemies = 0;

  static int GetCurrentLevelIndex();
  void IncreaseLevel();
  void CheckToUnlockLevel(bool win);
};

class EnvironmentView;

class EnvironmentController : public eng::Component {
 public:
  eng::Ref<EnvironmentView> current;
  int max = 3;
  int debugEnv = -1;

  static int GetCurrentIndex();
  void CheckToUnlock(int levelNo);
  void Increase();
  void Initialise();
};

// The root of an environment template.
class EnvironmentView : public eng::Component {};
