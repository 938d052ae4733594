// Tutorial sequencing: start-up, completed checks, cycle filter, finishing at step 3, restarts.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"
#include "upgrades/tutorial_controller.h"

using namespace eng;

namespace {
// Builds a small tutorial over a store in memory. Build must come first in a test, since it fills
// the controller and the table of hints that the other helpers read. It takes at most two cycles,
// the size of that table.
class TutorialTest : public ::testing::Test {
 protected:
  // Builds `cycleCount` cycles of four hint objects and starts the controller.
  void Build(int cycleCount) {
    // The hints and cycles are linked inside the scope, before the frame that runs Start, so the
    // controller finds its lists complete.
    BuildScope([&] {
      GameObject& root = CreateObject("tutorial");
      controller = &root.AddComponent<TutorialController>();
      for (int c = 0; c < cycleCount; ++c) {
        GameObject& co = CreateObject("cycle", &root.transform());
        auto& cycle = co.AddComponent<TutorialCycleView>();
        for (int k = 0; k < 4; ++k) {
          GameObject& hint = CreateObject("hint", &co.transform());
          views[c][k] = &hint.AddComponent<TutorialView>();
          cycle.tutorialIndicatorList.emplace_back(&hint);
        }
        controller->cycles.emplace_back(&cycle);
      }
    });
    runner.Step();  // Start
  }
  bool Shown(int c, int k) { return views[c][k]->gameObject().activeSelf(); }
  int ShownCount(int cycles) {
    int n = 0;
    for (int c = 0; c < cycles; ++c)
      for (int k = 0; k < 4; ++k) n += Shown(c, k);
    return n;
  }

  MemoryPrefs store;
  // Takes the store in its initializer, so the store has to be declared above it.
  gstest::GameScope scope{store};
  HeadlessRunner runner;
  TutorialController* controller = nullptr;
  TutorialView* views[2][4] = {};
};
}  // namespace

TEST_F(TutorialTest, FreshStartShowsStepZeroAndWaitsForCompletion) {
  Build(1);
  EXPECT_TRUE(Prefs::HasKey(Keys::TutorialCycleIndex));
  EXPECT_TRUE(Shown(0, 0));
  EXPECT_EQ(ShownCount(1), 1);
  controller->ShowNextTutorial(true, 0);  // step 0 not completed: nothing changes
  EXPECT_TRUE(Shown(0, 0));
  EXPECT_EQ(controller->tutorialIndex, 0);
  views[0][0]->completed = true;
  controller->ShowNextTutorial(true, 0);
  // Completing a step swaps the hints: the next one comes on and the old one goes off, which the
  // count of 1 confirms.
  EXPECT_TRUE(Shown(0, 1));
  EXPECT_EQ(ShownCount(1), 1);
}

TEST_F(TutorialTest, FinishesCycleAtStepThreeAndFiltersByCycle) {
  Build(2);
  // Three completed steps take the index from 0 to 3, the step at which a cycle may be finished.
  for (int k = 0; k < 3; ++k) {
    views[0][k]->completed = true;
    controller->ShowNextTutorial(false, 0);
  }
  EXPECT_EQ(controller->tutorialIndex, 3);
  controller->FinishCurrentCycle(0, 2);  // wrong step: nothing
  EXPECT_EQ(TutorialController::GetTutorialCycleIndex(), 0);
  // Both the cycle and the step have to match. Then the stored cycle moves from 0 to 1 and the
  // step goes back to 0 for the new cycle.
  controller->FinishCurrentCycle(0, 3);
  EXPECT_EQ(TutorialController::GetTutorialCycleIndex(), 1);
  EXPECT_EQ(controller->tutorialIndex, 0);
  // Cycle 1 is current; an event for cycle 0 with cycle 1's shown step completed hides all.
  views[1][0]->completed = true;
  // Brings up the hint of cycle 1 first, so that the count of 0 below proves it was hidden and not
  // just never shown.
  controller->Show();
  controller->ShowNextTutorial(true, 0);
  EXPECT_EQ(ShownCount(2), 0);
  EXPECT_EQ(controller->tutorialIndex, 0);
}

TEST_F(TutorialTest, PastTheLastStepWaitsInsteadOfReadingBeyond) {
  Build(1);
  for (int k = 0; k < 4; ++k) {
    views[0][k]->completed = true;
    controller->ShowNextTutorial(false, 0);
  }
  // A cycle has steps 0 to 3, so 4 is one past the end. It is a resting state with no hint shown,
  // and a further call must leave it at 4.
  EXPECT_EQ(controller->tutorialIndex, 4);
  EXPECT_EQ(ShownCount(1), 0);
  controller->ShowNextTutorial(false, 0);  // no step 4: waits
  EXPECT_EQ(controller->tutorialIndex, 4);
}
