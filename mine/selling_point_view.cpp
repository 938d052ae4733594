#include "mine/selling_point_view.h"

#include "core/cmath.h"
#include "core/constants.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/animation.h"
#include "upgrades/point_pop_up_view.h"
#include "upgrades/tutorial_controller.h"

using namespace eng;

void SellingPointView::Awake() { Subscribe(); }

// The level may have been built after this object; try once more before the first frame.
void SellingPointView::Start() { Subscribe(); }

void SellingPointView::Subscribe() {
  if (readyToUnload_.connected()) return;
  LiftView* lift = mine::Lift();
  if (!lift) return;
  Ref<SellingPointView> self(this);
  readyToUnload_ = lift->OnReadyToUnload.Subscribe([self] {
    if (self) self->OnReadyToUnload();
  });
}

void SellingPointView::OnDisable() { readyToUnload_.Disconnect(); }

void SellingPointView::OnReadyToUnload() {
  if (!tutorial || tutorial->activeSelf()) return;
  if (TutorialController::GetTutorialCycleIndex() != 0) tutorial->SetActive(true);
}

void SellingPointView::LoadCart() {
  mine::ShowEffect(mine::WorldPosition(unloadPoint, transform().position()),
                   PooledEffect::GoldBurst);
  mine::SetShown(fullCart, true);
  mine::SetShown(coinEffect, true);
  LevelView* level = mine::Level();
  LiftView* lift = mine::Lift();
  if (level && lift)
    ShowPointPopUp(mine::WorldPosition(level->unloadPoint, transform().position()),
                   PooledEffect::SoldPopUp, "+" + FloatText(lift->currentValue));
  if (isActiveAndEnabled()) StartRoutine(PlayCart());
}

Routine SellingPointView::PlayCart() {
  co_await Wait::one;
  if (animation) animation->Play();
}
