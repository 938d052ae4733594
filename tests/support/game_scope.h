// Around a test that runs game code: the game's statics as a fresh process has them and a
// preference store of the test's own, both put back when the scope ends (also when the test fails).
#pragma once

#include "core/game_statics.h"
#include "platform/prefs.h"

namespace gstest {

class GameScope {
 public:
  explicit GameScope(eng::PrefStore& store) : prefs_(store) { ResetGameStatics(); }
  ~GameScope() { ResetGameStatics(); }
  GameScope(const GameScope&) = delete;
  GameScope& operator=(const GameScope&) = delete;

 private:
  eng::PrefStoreScope prefs_;
};

}  // namespace gstest
