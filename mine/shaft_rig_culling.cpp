/*
 * Each LateUpdate checks the cave's height against the camera's view and passes the answer to the
 * workers' turning, lanes and animator rigs, and to the glints. Work is done only when the answer
 * or the number of workers changes.
 */
#include "mine/shaft_rig_culling.h"

#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "mine/worker_lane_view.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "toolkit/culling.h"
#include "toolkit/ground_shadow.h"

using namespace eng;

void ShaftRigCulling::FindGlints() {
  started_ = true;
  glints_.clear();
  for (Glint* g : gameObject().GetComponentsInChildren<Glint>(true)) glints_.emplace_back(g);
}

void ShaftRigCulling::LateUpdate() {
  ShaftView* shaft = shaft_.get();
  if (!shaft) {
    shaft_ = GetComponent<ShaftView>();
    shaft = shaft_.get();
  }
  if (!shaft) return;
  if (!started_) FindGlints();
  // Only the cave's height decides whether it shows: the camera looks along the floors.
  const float mid = transform().position().y + 0.5f * caveHeight;
  // With caveHeight 4 and the origin at y 6, mid is 8 and the second argument 0.25 + 0.2 = 0.45.
  const bool posed = NearViewHeight(mid, 0.25f + 0.5f * caveHeight / 10.0f);
  const bool switched = posed != posed_;
  // A changed count lets workers who spawn while the view stays the same receive the current
  // state.
  if (!switched && shaft->workerPlayerViews.size() == workers_) return;
  posed_ = posed;
  workers_ = shaft->workerPlayerViews.size();
  for (auto& w : shaft->workerPlayerViews) {
    WorkerPlayerView* worker = w.get();
    if (!worker) continue;
    worker->SetTurning(posed);
    if (auto* lane = worker->GetComponent<WorkerLaneView>()) lane->SetShown(posed);
    PlayerView* body = worker->playerView.get();
    Animator* anim = body ? body->anim.get() : nullptr;
    if (auto* rig = anim ? anim->GetComponent<AnimatorRig>() : nullptr) rig->SetEnabled(posed);
  }
  // Glints are gathered once, so a new worker alone gives them nothing to update.
  if (switched)
    for (auto& g : glints_)
      if (Glint* glint = g.get()) glint->SetEnabled(posed);
}
