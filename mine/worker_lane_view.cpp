#include "mine/worker_lane_view.h"

#include <algorithm>

#include "mine/bag_view.h"
#include "mine/player_view.h"
#include "mine/worker_player_view.h"

using namespace eng;

void WorkerLaneView::Awake() { worker_ = GetComponent<WorkerPlayerView>(); }

int WorkerLaneView::Lane() const {
  const WorkerPlayerView* w = worker_.get();
  if (!w || !w->isMoving) return 0;
  const BagView* bag = w->playerView ? w->playerView->bagView.get() : nullptr;
  return bag && bag->currentValue > 0.0f ? 2 : 1;
}

void WorkerLaneView::OnEnable() {
  if (!resume_) return;
  resume_ = false;
  Follow(1e9f);
}

void WorkerLaneView::Update() { Follow(speed * Time::deltaTime()); }

void WorkerLaneView::Follow(float step) {
  if (!model) return;
  // The lane is a world z; the body turns as it walks, so the figure's offset is set in world
  // terms and turned into the body's own.
  const float want = lanes[static_cast<size_t>(Lane())] - transform().position().z;
  offset_ = offset_ < want ? std::min(offset_ + step, want) : std::max(offset_ - step, want);
  const Vec3 local = glm::inverse(transform().rotation()) * Vec3(0.0f, 0.0f, offset_);
  Transform& m = model->transform();
  if (glm::length(m.localPosition() - local) > 1e-5f) m.SetLocalPosition(local);
}
