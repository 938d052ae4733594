// The first-time guide: cycles of hint objects shown one step at a time as the mine reports
// events. Only the cycle index is stored; a cycle left half-way starts again from its first step.
#pragma once

#include <vector>

#include "platform/engine.h"

class TutorialView : public eng::Component {
 public:
  bool goToNextTutorialAutomatically = false;
  bool completed = false;
};

class TutorialCycleView : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> tutorialIndicatorList;
};

// A plain record with the same list; nothing uses it.
struct TutorialCycle {
  std::vector<eng::Ref<eng::GameObject>> tutorialIndicatorList;
};

class TutorialController : public eng::Component {
 public:
  int tutorialIndex = -1;
  std::vector<eng::Ref<TutorialCycleView>> cycles;

  void Start() override;
  void ShowNextTutorial(bool checkCycle, int cycleIndex);
  void FinishCurrentCycle(int cycleIndex, int checkTutorialIndex);
  static int GetTutorialCycleIndex();
  void Show();
  // Whether a hint of any cycle shows now (other hints wait, so the player sees one at a time).
  bool AnyHintShown() const;
  // Some step's hint is up (also the last step of a finished cycle, until it is walked into).
  bool IsShowingHint() const;

 private:
  void HideAll();
  eng::GameObject* Step(int cycle, int index) const;
};
