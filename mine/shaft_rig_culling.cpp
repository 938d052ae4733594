#include "mine/shaft_rig_culling.h"

#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "toolkit/culling.h"

using namespace eng;

void ShaftRigCulling::LateUpdate() {
  if (!shaft_) shaft_ = GetComponent<ShaftView>();
  ShaftView* shaft = shaft_.get();
  if (!shaft) return;
  // Only the cave's height decides whether it shows: the camera looks along the floors.
  const float mid = transform().position().y + 0.5f * caveHeight;
  const bool posed = NearViewHeight(mid, 0.25f + 0.5f * caveHeight / 10.0f);
  if (posed == posed_ && shaft->workerPlayerViews.size() == workers_) return;
  posed_ = posed;
  workers_ = shaft->workerPlayerViews.size();
  for (auto& w : shaft->workerPlayerViews) {
    PlayerView* body = w ? w->playerView.get() : nullptr;
    Animator* anim = body ? body->anim.get() : nullptr;
    if (auto* rig = anim ? anim->GetComponent<AnimatorRig>() : nullptr) rig->SetEnabled(posed);
  }
}
