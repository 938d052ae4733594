// The running score (steps of 10, not stored, kept across scene reloads) and the best score under
// "best_score_key", which the leaderboard hears about; the labels that show both on the play and
// the game-over screens.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine.h"

namespace eng {
class Text;
}

class ScoreManager : public eng::Component {
 public:
  static constexpr int32_t kStep = 10;
  static constexpr int32_t kCelebrateAbove = 5;

  // The first manager created; empty once its object is gone.
  static inline eng::Ref<ScoreManager> Instance;
  static inline int32_t score = 0;
  static inline int32_t currentRuby = 0;  // kept for the scene; nothing counts it
  static inline bool isCelebrated = false;
  static inline bool isShownInGameCelebration = false;

  eng::Ref<eng::GameObject> celebration;
  // The in-play gem counter; the gift panels hide it while they are shown.
  eng::Ref<eng::GameObject> rubyParent;
  eng::Ref<eng::Text> UIGamePlayRuby;
  eng::Ref<eng::GameObject> circle;

  void Awake() override {
    if (!Instance) Instance = this;
  }

  static void ResetScore() { score = 0; }
  // One step of 10, whatever `s` is; nothing before a play screen has been shown.
  static void IncreaseScore(int32_t s);
  static int32_t GetBestScore();
  // A score above the stored best is reported to the leaderboard and stored; above 5 it calls
  // isToCelebrate(true). A score at or below the best does nothing.
  static void SetBestScore(const std::function<void(bool)>& isToCelebrate);
  // The celebration sound, then four seconds.
  eng::Routine CelebrateBestScore();
  eng::Routine HideCelebration();
  void StopCelebration() {}
  void ShowBestScoreCelebration() {}
  void HideBestScoreCelebration() {}
  void SetScoreToGameOverUI() {}
};

// The play screen's score labels.
class UIGamePlayScore : public eng::Component {
 public:
  static inline eng::Ref<UIGamePlayScore> Instance;  // the first one created
  eng::Ref<eng::Text> currentScoreText, bestScoreText;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  // Both return the label written, or nullptr without a registered screen.
  static eng::Text* UpdateCurrentScore(double score);
  static eng::Text* UpdateBestScore(int32_t score);
};

// The game-over screen's score labels, each number in two labels (a text and its shadow).
class UIGameOverScore : public eng::Component {
 public:
  static inline eng::Ref<UIGameOverScore> Instance;  // the first one created
  eng::Ref<eng::Text> currentScoreText, currentScoreText2, bestScoreText, bestScoreText2;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  static eng::Text* UpdateCurrentScore(double score);
  // "BEST " and the number.
  static eng::Text* UpdateBestScore(int32_t score);
};

// Shows the score and the best score whenever its screen is shown (both screens carry one).
class UIScoreLabels : public eng::Component {
 public:
  void OnEnable() override;
};
