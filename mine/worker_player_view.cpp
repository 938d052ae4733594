#include "mine/worker_player_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/constants.h"
#include "mine/bag_view.h"
#include "mine/collection_box_view.h"
#include "mine/minable_part_view.h"
#include "mine/mine_locator.h"
#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "mine/worker_lane_view.h"
#include "platform/animation.h"
#include "platform/tween.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;

namespace {
// Bit for bit: a step computed from the very same numbers gives the very same result.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void WorkerPlayerView::Update() {
  Transform& t = transform();
  if (isMoving && turning_) {
    // A turn about world up toward the target.
    const Vec3 from = t.position();
    const float heading =
        std::atan2(targetPosition_.x - from.x, targetPosition_.z - from.z) * kRad2Deg;
    if (!hasHeading_ || !Same(heading, heading_)) {
      heading_ = heading;
      headingTurn_ = Euler(0.0f, heading, 0.0f);
      hasHeading_ = true;
    }
    // SetRotation's result depends on the step's rotation and the parent's and own local one.
    const float dt = Time::deltaTime();
    const Quat now = t.rotation();
    const Quat local = t.localRotation();
    const Quat parent = t.parent() ? t.parent()->rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const bool rest = restValid_ && Same(now, rest_.world) && Same(local, rest_.local) &&
                      Same(parent, rest_.parent) && Same(headingTurn_, rest_.turn) &&
                      Same(dt, rest_.deltaTime);
    if (!rest) {
      const uint32_t before = t.version();
      t.SetRotation(Slerp(now, headingTurn_, dt / 0.3f));
      restValid_ = t.version() == before;
      rest_ = Rest{now, local, parent, headingTurn_, dt};
    }
  }
  // A crew of a deep mine is thousands of workers, and this runs for each of them every frame:
  // the worker's own flags decide first, so that a walking worker reads no other object.
  PlayerView* body = nullptr;
  if (!isMoving) {
    body = playerView.get();
    if (BagView* bag = body ? body->bagView.get() : nullptr) {
      // Setting off waits while the lane it walks on is taken nearby.
      if (bag->currentValue == 0.0f && !isMining && ClearToSetOff(WorkerLaneView::kReturn))
        GoToMining();
      if (bag->capacity == bag->currentValue && isMining && !isMoving &&
          ClearToSetOff(WorkerLaneView::kCarry))
        GoToCollectionBox();
    }
  }
  // Nothing else writes these two on a worker's animator: what was written last still stands.
  // The same handle as last time means the same animator, alive or gone: nothing to write.
  if (isMining == written_.mining && miningSpeed == written_.miningSpeed) {
    if (!body) body = playerView.get();
    if (!body || body->anim.SameHandle(written_.anim)) return;
  } else if (!body) {
    body = playerView.get();
    if (!body) return;
  }
  if (eng::Animator* anim = body->anim.get()) {
    anim->SetBool(AnimationHash::Mine, isMining);
    anim->SetFloat(AnimationHash::MineSpeed, static_cast<float>(miningSpeed));
    written_ = Written{body->anim, isMining, miningSpeed};
  }
}

bool WorkerPlayerView::ClearToSetOff(int lane) const {
  return !laneView || laneView->ClearToSetOff(lane);
}

void WorkerPlayerView::SetTurning(bool on) {
  if (on == turning_) return;
  turning_ = on;
  restValid_ = false;
  if (on && hasWalked_) transform().SetRotation(Euler(0.0f, walkHeading_, 0.0f));
}

AIPlayerState WorkerPlayerView::state() const {
  if (isMoving) return AIPlayerState::GoingToTarget;
  if (isMining) return AIPlayerState::Digging;
  return AIPlayerState::Idle;
}

void WorkerPlayerView::GoToMining() {
  ShaftView* shaft = playerView ? playerView->currentShaft.get() : nullptr;
  MinablePartView* part = shaft ? shaft->minablePartView.get() : nullptr;
  if (!part || !part->startStandingPoint || !part->endStandingPoint) return;
  float a = part->startStandingPoint->transform().position().x;
  float b = part->endStandingPoint->transform().position().x;
  if (a > b) std::swap(a, b);
  // Each worker of a crew draws its spot in its own share of the stretch, so they spread out. The
  // stretch is split for the full crew size of the level (workers join one after another), and
  // each spot keeps clear of its share's ends so neighbours never overlap.
  const auto& crew = shaft->workerPlayerViews;
  const auto it = std::find(crew.begin(), crew.end(), Ref<WorkerPlayerView>(this));
  size_t count = crew.size();
  if (UpgradeController* up = mine::Upgrades())
    count = std::max(count,
                     static_cast<size_t>(std::max(up->GetCurrentWorkerAbility(*shaft).miners, 0)));
  if (count > 1 && it != crew.end()) {
    constexpr float kSpacing = 0.7f;  // a figure and a little air
    const float share = (b - a) / static_cast<float>(count);
    const float middle = a + share * (static_cast<float>(it - crew.begin()) + 0.5f);
    const float play = std::max(share - kSpacing, 0.0f) * 0.5f;
    a = middle - play;
    b = middle + play;
  }
  isMoving = true;
  WalkTo(Random::Range(a, b), &WorkerPlayerView::ArrivedAtDigSpot);
}

void WorkerPlayerView::GoToCollectionBox() {
  ShaftView* shaft = playerView ? playerView->currentShaft.get() : nullptr;
  CollectionBoxView* box = shaft ? shaft->collectionBoxView.get() : nullptr;
  if (!box) return;
  isMining = false;
  isMoving = true;
  WalkTo(box->transform().position().x, &WorkerPlayerView::ArrivedAtBox);
}

void WorkerPlayerView::WalkTo(float x, void (WorkerPlayerView::*arrived)()) {
  Transform& t = transform();
  const Vec3 from = t.position();
  targetPosition_ = from;
  targetPosition_.x = x;
  walkHeading_ = std::atan2(targetPosition_.x - from.x, targetPosition_.z - from.z) * kRad2Deg;
  hasWalked_ = true;
  if (Animator* anim = playerView ? playerView->anim.get() : nullptr) {
    anim->SetBool(AnimationHash::Run, true);
    anim->SetFloat(AnimationHash::RunSpeed, 1.0f);
  }
  // A speed of 0 or less from a bad table row would never arrive; walk at least 1 unit/s.
  const float speed = static_cast<float>(std::max(walkingSpeed, 1));
  Ref<WorkerPlayerView> self(this);
  Tweens::Move(t, targetPosition_, speed)
      .SetSpeedBased()
      .SetEase(Ease::Linear)
      .OnComplete([self, arrived] {
        if (WorkerPlayerView* w = self.get()) (w->*arrived)();
      });
}

void WorkerPlayerView::ArrivedAtDigSpot() {
  isMining = true;
  isMoving = false;
}

void WorkerPlayerView::ArrivedAtBox() {
  isMining = false;
  isMoving = false;
  ShaftView* shaft = playerView ? playerView->currentShaft.get() : nullptr;
  CollectionBoxView* box = shaft ? shaft->collectionBoxView.get() : nullptr;
  BagView* bag = playerView ? playerView->bagView.get() : nullptr;
  if (!box || !bag) return;
  Ref<BagView> emptied(bag);
  box->Fill(bag->currentValue, [emptied](bool) {
    if (emptied) emptied->Unload();
  });
}
