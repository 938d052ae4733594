/*
 * Walks the player through cycles of hint objects. The stored cycle index picks the cycle, and
 * tutorialIndex, held in memory, picks the step inside it. Start resets the step and raises the
 * first hint, ShowNextTutorial moves on once the current step's view is marked completed, and
 * FinishCurrentCycle advances the stored index. Step turns a position outside the lists into
 * nullptr.
 */
#include "upgrades/tutorial_controller.h"

#include <algorithm>

#include "core/cmath.h"
#include "core/constants.h"
#include "platform/prefs.h"

using namespace eng;

void TutorialController::Start() {
  Keys::GetIntCreating(Keys::TutorialCycleIndex);
  // With -1, ShowNextTutorial skips its completion check and its increment lands on step 0.
  tutorialIndex = -1;
  HideAll();
  ShowNextTutorial(false, 0);
}

int TutorialController::GetTutorialCycleIndex() {
  return std::max(0, Prefs::GetInt(Keys::TutorialCycleIndex));
}

GameObject* TutorialController::Step(int cycle, int index) const {
  if (cycle < 0 || static_cast<size_t>(cycle) >= cycles.size() ||
      !cycles[static_cast<size_t>(cycle)])
    return nullptr;
  auto& list = cycles[static_cast<size_t>(cycle)]->tutorialIndicatorList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

bool TutorialController::AnyHintShown() const {
  for (auto& c : cycles) {
    if (!c) continue;
    for (auto& o : c->tutorialIndicatorList)
      if (o && o->activeSelf()) return true;
  }
  return false;
}

void TutorialController::HideAll() {
  for (auto& c : cycles) {
    if (!c) continue;
    for (auto& o : c->tutorialIndicatorList)
      if (o) o->SetActive(false);
  }
}

void TutorialController::ShowNextTutorial(bool checkCycle, int cycleIndex) {
  int c = GetTutorialCycleIndex();
  if (c >= static_cast<int>(cycles.size())) return;
  if (tutorialIndex >= 0) {
    GameObject* shown = Step(c, tutorialIndex);
    TutorialView* view = shown ? shown->GetComponent<TutorialView>() : nullptr;
    // Past the last step, or a step without its view, counts as not completed: the guide
    // waits there instead of reading beyond the cycle.
    if (!view || !view->completed) return;
  }
  HideAll();
  // The hints are hidden by now, so a call meant for another cycle clears the screen but leaves
  // tutorialIndex alone.
  if (checkCycle && cycleIndex != c) return;
  ++tutorialIndex;
  if (GameObject* next = Step(c, tutorialIndex)) next->SetActive(true);
}

void TutorialController::FinishCurrentCycle(int cycleIndex, int checkTutorialIndex) {
  // Both indices must match, so a late or repeated report does not skip a cycle.
  if (cycleIndex != GetTutorialCycleIndex() || checkTutorialIndex != tutorialIndex) return;
  // Step 0 of the next cycle becomes current without being raised; Show can raise it.
  tutorialIndex = 0;
  Prefs::SetInt(Keys::TutorialCycleIndex, SaturatingAdd(cycleIndex, 1));
}

bool TutorialController::IsShowingHint() const {
  for (const auto& c : cycles) {
    if (!c) continue;
    for (const auto& o : c->tutorialIndicatorList)
      if (o && o->activeSelf()) return true;
  }
  return false;
}

void TutorialController::Show() {
  if (GameObject* shown = Step(GetTutorialCycleIndex(), tutorialIndex)) shown->SetActive(true);
}
