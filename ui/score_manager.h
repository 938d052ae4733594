// The running score (steps of 10, not stored) and the best score under "best_score_key", which the
// leaderboard hears about. The score labels and the celebration come with the screens.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine.h"

class ScoreManager : public eng::Component {
 public:
  // The first manager created; empty once its object is gone.
  static inline eng::Ref<ScoreManager> Instance;
  static inline int32_t score = 0;

  // The in-play gem counter; the gift panels hide it while they are shown.
  eng::Ref<eng::GameObject> rubyParent;

  void Awake() override {
    if (!Instance) Instance = this;
  }

  static int32_t GetBestScore();
  // A score above the stored best is reported to the leaderboard and stored; above 5 it calls
  // isToCelebrate(true). A score at or below the best does nothing.
  static void SetBestScore(const std::function<void(bool)>& isToCelebrate);
};
