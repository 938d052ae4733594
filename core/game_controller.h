// The play / game-over / replay / revive transitions.
#pragma once

#include "platform/engine.h"

// Holds no fields of its own: the state of play sits in GlobalData's static flags and so outlives
// this component.
class GameController : public eng::Component {
 public:
  static eng::Event<>& OnGameStart();

  void Awake() override;
  void DoPlay();
  void DoGameOver(bool win, bool ignoreGOCheck);
  eng::Routine WaitAndShowGameOver(bool win);
  void DoReset();
  void DoPause() {}
  void DoReplay();
  void DoRevive();
};
