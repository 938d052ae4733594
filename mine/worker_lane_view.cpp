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

bool WorkerLaneView::ClearToSetOff(int lane) const {
  const WorkerPlayerView* w = worker_.get();
  const ShaftView* shaft = w && w->playerView ? w->playerView->currentShaft.get() : nullptr;
  if (!shaft || !model) return true;
  const float x = transform().position().x;
  const float z = lanes[static_cast<size_t>(lane)];
  // Where the figures stand as the lanes keep them, whether or not they are drawn: the figure
  // is the body moved by its offset along world z.
  for (const Ref<WorkerPlayerView>& other : shaft->workerPlayerViews) {
    const WorkerLaneView* o = other ? other->laneView.get() : nullptr;
    if (!o || o == this || !o->setOff_ || !o->model) continue;
    const Vec3 body = o->transform().position();
    const bool onIt = o->Lane() == lane || std::abs(body.z + o->offset_ - z) < 0.45f;
    if (onIt && std::abs(body.x - x) < clearance) return false;
  }
  return true;
}

void WorkerLaneView::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (shown_) Place();  // back in view: the figure where its lane has it
}

void WorkerLaneView::Update() {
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
  if (shown_) Place();
}

void WorkerLaneView::Place() {
  if (!model || !setOff_) return;
  const Vec3 local = glm::inverse(transform().rotation()) * Vec3(0.0f, 0.0f, offset_);
  Transform& m = model->transform();
  if (glm::length(m.localPosition() - local) > 1e-5f) m.SetLocalPosition(local);
}
