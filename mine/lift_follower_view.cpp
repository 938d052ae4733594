/*
 * Puts a replacement model on a lift. AssignToLift hands its capacity, stages and particle point
 * to the LiftView and hides the main model; from then on LateUpdate copies the poses of the lift's
 * base and cage, so the lift's own objects still lead the motion.
 */
#include "mine/lift_follower_view.h"

#include "core/constants.h"
#include "mine/gold_effect_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"

using namespace eng;

void LiftFollowerView::AssignToLift(LiftView& lift) {
  liftView = lift;
  lift.capacity = capacity;
  if (!stages.empty()) mine::SetShown(stages[0], true);
  // Copies which load stages are showing from the old model, so this must run before lift.stages
  // is replaced below.
  for (size_t i = 1; i <= 3 && i < stages.size(); ++i) {
    const bool shown = i < lift.stages.size() && lift.stages[i] && lift.stages[i]->activeSelf();
    mine::SetShown(stages[i], shown);
  }
  lift.stages = stages;
  if (lift.goldEffectView) {
    Transform& flight = lift.goldEffectView->transform();
    if (particlePoint) flight.SetParent(&particlePoint->transform(), false);
    flight.SetLocalPosition(Vect::zero);
    flight.SetLocalRotation(IdentityQuat());
    flight.SetLocalScale(Vect::one);
    lift.goldEffectView->target = lift.particlePoint;
  }
  lift.liftParticlePoint = particlePoint;
  // The previous follower is destroyed, but assigning the same one again leaves it alive.
  if (lift.liftFollower && lift.liftFollower.get() != this)
    Destroy(lift.liftFollower->gameObject());
  lift.liftFollower = this;
  mine::SetShown(lift.mainLift, false);
}

void LiftFollowerView::LateUpdate() {
  LiftView* lift = liftView.get();
  if (!lift) return;
  if (lift->liftBase) {
    const Transform& base = lift->liftBase->transform();
    transform().SetPositionAndRotation(base.position(), base.rotation());
  }
  if (holder && lift->holder) {
    const Transform& cage = lift->holder->transform();
    holder->transform().SetPositionAndRotation(cage.position(), cage.rotation());
  }
}
