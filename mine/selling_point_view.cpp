#include "mine/selling_point_view.h"

#include "audio/sound_manager.h"
#include "core/cmath.h"
#include "core/constants.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "upgrades/point_pop_up_view.h"
#include "upgrades/tutorial_controller.h"

using namespace eng;

void SellingPointView::Awake() { Subscribe(); }

// The lift may have been built after this object; by the first frame it must be there.
void SellingPointView::Start() {
  Subscribe();
  GS_CHECK(readyToUnload_.connected(),
           "SellingPointView on " << gameObject().name()
                                  << " found no lift by its first frame: build the lift with it");
}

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
  // A guide's hint still up (the walk-through's own "SELL!") says it already: one hint at a time.
  TutorialController* guide = mine::Tutorial();
  if (guide && guide->IsShowingHint()) return;
  if (TutorialController::GetTutorialCycleIndex() != 0) tutorial->SetActive(true);
}

void SellingPointView::LoadCart() {
  mine::SetShown(tutorial, false);  // sold: nothing waits to be unloaded any more
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlayAt(sound->saleSound, nullptr, 0.8f);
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
