#include "mine/worker_lane_view.h"

#include <algorithm>
#include <cmath>

#include "mine/bag_view.h"
#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "mine/worker_player_view.h"

using namespace eng;

void WorkerLaneView::Awake() {
  worker_ = GetComponent<WorkerPlayerView>();
  if (worker_) worker_->laneView = this;
  if (model) model->SetActive(false);
}

int WorkerLaneView::Lane() const {
  const WorkerPlayerView* w = worker_.get();
  if (!w) return kDig;
  if (w->isMining && !w->isMoving) return kDig;
  const BagView* bag = w->playerView ? w->playerView->bagView.get() : nullptr;
  // Walking back, or at the box with the bag emptied and about to: the returning lane.
  return w->isMoving && bag && bag->currentValue > 0.0f ? kCarry : kReturn;
}

bool WorkerLaneView::Blocks(const WorkerLaneView* o, int lane, float x) const {
  if (!o || o == this || !o->setOff_ || !o->model) return false;
  // Where it stands first: that is read from its own object, its lane through three others.
  return std::abs(o->transform().position().x - x) < clearance && o->Lane() == lane;
}

bool WorkerLaneView::ClearToSetOff(int lane) const {
  const WorkerPlayerView* w = worker_.get();
  const ShaftView* shaft = w && w->playerView ? w->playerView->currentShaft.get() : nullptr;
  if (!shaft || !model) return true;
  const float x = transform().position().x;
  // Only what the workers do decides, never where their figures happen to be drawn: the mine
  // plays the same whether anyone looks at it or not.
  const auto& crew = shaft->workerPlayerViews;
  auto lanes = [](const Ref<WorkerPlayerView>& r) { return r ? r->laneView.get() : nullptr; };
  // Any one worker in the way answers no: the one of the last check first.
  if (blocker_ < crew.size() && Blocks(lanes(crew[blocker_]), lane, x)) return false;
  for (size_t i = 0; i < crew.size(); ++i) {
    if (!Blocks(lanes(crew[i]), lane, x)) continue;
    blocker_ = i;
    return false;
  }
  return true;
}

void WorkerLaneView::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (shown_) SetEnabled(true);  // back in the frame's updates (see Update)
  if (!shown_ || !model || !setOff_) return;
  offset_ = lanes[static_cast<size_t>(Lane())] - transform().position().z;  // back in view
  Place();
}

void WorkerLaneView::Update() {
  // Out of view only the setting off counts: once set off, the figure has nothing to do, and
  // it leaves the frame's updates (a deep mine has thousands) until its shaft is shown again.
  if (!shown_ && setOff_) {
    SetEnabled(false);
    return;
  }
  if (!model) return;
  const WorkerPlayerView* w = worker_.get();
  // The lane is a world z; the body turns as it walks, so the figure's offset is set in world
  // terms and turned into the body's own.
  const float want = lanes[static_cast<size_t>(Lane())] - transform().position().z;
  if (!setOff_) {
    if (!w || !w->isMoving) return;
    setOff_ = true;
    offset_ = want;  // appears on the lane it sets off on
    model->SetActive(true);
  }
  const float speed = w ? static_cast<float>(std::max(w->walkingSpeed, 1)) : 1.0f;
  const float step = crossing * speed * Time::deltaTime();
  offset_ = offset_ < want ? std::min(offset_ + step, want) : std::max(offset_ - step, want);
  Place();
}

void WorkerLaneView::Place() {
  if (!model || !setOff_) return;
  const Vec3 local = glm::inverse(transform().rotation()) * Vec3(0.0f, 0.0f, offset_);
  Transform& m = model->transform();
  if (glm::length(m.localPosition() - local) > 1e-5f) m.SetLocalPosition(local);
}
