/*
 * Adds each strike's yield to the bag and reports changes through OnBagUpdate. The heap is shown
 * once the load equals the capacity and stays until Unload empties the bag. Crew and player share
 * the same path, but the pop-up and the tutorial step are for the player's body only.
 */
#include "mine/bag_view.h"

#include <string>

#include "core/cmath.h"
#include "core/currency_controller.h"
#include "mine/character_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/player_view.h"
#include "mine/tool_view.h"
#include "upgrades/camera_controller.h"
#include "upgrades/point_pop_up_view.h"

using namespace eng;

void BagView::Awake() {
  DiamondDemoView* demo = DiamondDemoView::Instance.get();
  if (demo && diamondHolder) {
    if (demo->steps.size() < 2) demo->steps.resize(2);
    demo->steps[1] = diamondHolder;
  }
}

void BagView::Fill(ToolView* toolView, CharacterView* characterView) {
  // A bag that is already full takes nothing and raises no event.
  if (capacity == currentValue) {
    ShowGold();
    return;
  }
  if (!toolView) return;
  PlayerView* body = characterView ? characterView->playerView.get() : nullptr;
  const bool players = body && body->self;
  if (capacity > currentValue) {
    // The sum is not clamped: with capacity 20, yields of 5 reach exactly 20 on the fourth strike,
    // while yields of 3 would go from 18 to 21 and never equal it.
    currentValue += toolView->capacity;
    if (players) {
      // Beside the bag gauge over the miner's head (screen right), so it never covers it.
      ShowPointPopUp(body->transform().position() + Vec3(-1.15f, 1.98f, 0.0f),
                     PooledEffect::PointPopUp, WholeGold(toolView->capacity));
    }
  }
  if (capacity == currentValue) {
    OnBagUpdate.Raise(BagStatus::Filled);
    ShowGold();
    // The guide follows the player's own digging, not the workers'.
    if (TutorialController* t = mine::Tutorial(); t && players) t->ShowNextTutorial(true, 0);
  }
  // The strike that fills the bag raises this too, right after Filled.
  OnBagUpdate.Raise(BagStatus::Loading);
}

void BagView::Unload() {
  if (currentValue > 0.0f) {
    HideGold();
    currentValue = 0.0f;
    OnBagUpdate.Raise(BagStatus::UnloadSuccess);  // the gauge shows the empty bag
  }
}

void BagView::UnloadFinish() {
  if (LiftView* lift = mine::Lift()) lift->FillFinish();
}

void BagView::ShowGold() { mine::SetShown(gold, true); }
void BagView::HideGold() { mine::SetShown(gold, false); }
