/*
 * Runs the lift's round trip as a chain of events and tween callbacks. A filled box joins the
 * queue and calls the lift; on arrival the box leaves the queue and unloads. FillFinish then
 * either sends an exactly full cage to the surface or calls for the next box. Unload sells the
 * load, and the return routine turns the base and descends, which ends in another CallLift. The
 * flags isReady and isInShaftPosition gate every call, so a call made at the wrong moment is
 * dropped and its box stays queued for a later one.
 */
#include "mine/lift_view.h"

#include <algorithm>

#include "core/cmath.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/collection_box_view.h"
#include "mine/mine_locator.h"
#include "mine/shaft_view.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;

void LiftView::Awake() {
  LevelView* level = mine::Level();
  GS_CHECK(level, "LiftView on " << gameObject().name()
                                 << " woke before the level view: build it under the level");
  if (level) currentShaft = level->defaultShaft;
  if (Prefs::GetInt(Keys::FirstTImeLift) > 0 && minCapacity > capacity) capacity = minCapacity;
  if (level) {
    // The callbacks hold a Ref instead of a bare this and test it first, so one that fires after
    // the lift is gone does nothing.
    Ref<LiftView> self(this);
    fillCollectionBox_ = level->OnFillCollectionBox.Subscribe([self](CollectionBoxView& box) {
      if (self) self->OnFillCollectionBox(box);
    });
  }
  if (UpgradeController* up = mine::Upgrades()) up->UpdateLift();
}

void LiftView::OnDisable() { fillCollectionBox_.Disconnect(); }

namespace {
// The generation fills the upper 32 bits and the slot the lower, so a slot taken again under a new
// generation gives a different id.
uint64_t Identity(const eng::Object& o) {
  return (static_cast<uint64_t>(o.handleGeneration()) << 32) | o.handleSlot();
}
}  // namespace

std::vector<Ref<CollectionBoxView>> LiftView::waitingBoxes() const {
  std::vector<Ref<CollectionBoxView>> out;
  for (const auto& [key, w] : queue_)
    if (w.box && w.box->shaftView) out.push_back(w.box);
  return out;
}

void LiftView::Dequeue(uint64_t id) {
  auto it = queued_.find(id);
  if (it == queued_.end()) return;
  queue_.erase(it->second);
  queued_.erase(it);
}

void LiftView::OnFillCollectionBox(CollectionBoxView& box) {
  // A box without a shaft can never be served: it does not join, but the lift is still called.
  const uint64_t id = Identity(box);
  // A box that already waits keeps its place. The running number makes each key unique within a
  // shaft: a box of shaft 0 asking third gets (0, 2) and still sorts ahead of (1, 0).
  if (box.shaftView && !queued_.contains(id)) {
    const QueueKey key{box.shaftView->index, asked_++};
    queue_.emplace(key, Waiting{Ref<CollectionBoxView>(box), id});
    queued_.emplace(id, key);
  }
  // Runs for a box already queued as well, since its earlier call may have been turned down while
  // the lift was travelling or full.
  if (!queue_.empty()) CallLift();
}

void LiftView::CallLift() {
  // Boxes that are gone, or belong to no shaft, can never be served.
  while (!queue_.empty()) {
    const Waiting& front = queue_.begin()->second;
    if (front.box && front.box->shaftView) break;
    // The id is read through a reference into the queue's first entry, so this erase must come
    // before the entry itself goes.
    queued_.erase(front.id);
    queue_.erase(queue_.begin());
  }
  if (queue_.empty()) return;
  const Waiting& shallowest = queue_.begin()->second;
  // Copied out of the entry because the callback erases it, and does so before CallLift returns
  // when the lift already stands at that shaft.
  Ref<CollectionBoxView> box = shallowest.box;
  const uint64_t id = shallowest.id;
  Ref<LiftView> self(this);
  CallLift(*box->shaftView, [self, box, id](LiftStatus) {
    if (!self) return;
    self->Dequeue(id);
    if (box) box->Unload();
  });
}

void LiftView::CallLift(ShaftView& shaftView, const std::function<void(LiftStatus)>& status) {
  // A refused call never runs the status callback, so the caller must not count on it. A lift with
  // no room left is refused too.
  if (!isReady || !isInShaftPosition || !(capacity > currentValue)) return;
  isReady = false;
  if (currentShaft == &shaftView) {
    isReady = true;
    if (status) status(LiftStatus::Ready);
    return;
  }
  currentShaft = nullptr;
  holderMove_.Kill();
  if (!holder) {  // no cage to move: count it as there at once, so the rounds go on
    isReady = true;
    currentShaft = shaftView;
    if (status) status(LiftStatus::Ready);
    return;
  }
  // The height is read once, at departure. Without a stop object the cage's own height is used, so
  // the tween still completes and the callback still runs.
  const float y = mine::WorldPosition(shaftView.liftPosition, holder->transform().position()).y;
  Ref<LiftView> self(this);
  Ref<ShaftView> shaft(shaftView);
  holderMove_ = Tweens::MoveY(holder->transform(), y, 1.0f)
                    .SetEase(Ease::Linear)
                    .OnComplete([self, shaft, status] {
                      if (!self) return;
                      self->isReady = true;
                      self->currentShaft = shaft;
                      if (status) status(LiftStatus::Ready);
                    });
}

void LiftView::UpdateStage() {
  const size_t n = stages.size();
  if (n == 0) return;
  // Picture i shows from (i + 1) / n of the capacity: with 4 pictures and 45 units the steps are
  // 11.25, 22.5, 33.75 and 45, so a load of 25 shows the first two. The first is then forced on,
  // even for an empty lift.
  for (size_t i = 0; i < n; ++i)
    mine::SetShown(stages[i],
                   currentValue >= capacity / static_cast<float>(n) * static_cast<float>(i + 1));
  mine::SetShown(stages[0], true);
}

void LiftView::FillStart(float value) {
  currentValue += value;
  UpdateStage();
}

void LiftView::FillFinish() {
  // Only an exact match starts the rise: at 44 of 45 the lift stays below and the CallLift at the
  // end fetches more.
  if (capacity == currentValue && isInShaftPosition) {
    isInShaftPosition = false;
    sold_ = false;
    currentShaft = nullptr;
    if (holder && sellPosition) {
      Ref<LiftView> self(this);
      holderMove_.Kill();
      holderMove_ =
          Tweens::MoveLocalY(holder->transform(), sellPosition->transform().localPosition().y, 2.0f)
              .OnComplete([self] {
                // Sold on the way up: the lift is already going back, so it neither asks for a
                // sale nor turns toward the cart.
                if (!self || self->sold_) return;
                self->waitingToUnload_ = true;
                self->OnReadyToUnload.Raise();
                if (self->liftBase && self->sellPosition)
                  self->baseTurn_ =
                      Tweens::RotateLocal(self->liftBase->transform(),
                                          self->sellPosition->transform().localRotation(), 2.0f);
              });
    }
  }
  // Once the rise has begun isInShaftPosition is false, so this call returns without moving the
  // cage.
  CallLift();
}

void LiftView::Unload() {
  for (auto& s : stages) mine::SetShown(s, false);
  if (!stages.empty()) mine::SetShown(stages[0], true);
  // Taken before the load is zeroed below, and used for both the sale and DecreaseGold so the two
  // agree.
  const int sold = static_cast<int>(WholeGold(currentValue));
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, sold);
  // The balance is read after the product is given, so the shown currency includes this sale.
  UIGamePlayCurrency::UpdateCurrency(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY));
  if (CurrencyController* c = mine::Currency()) c->DecreaseGold(sold);
  currentValue = 0.0f;
  sold_ = true;
  waitingToUnload_ = false;
  ++trips_;
  if (isActiveAndEnabled()) StartRoutine(ReturnRoutine());
}

Routine LiftView::ReturnRoutine() {
  currentShaft = nullptr;
  co_await Wait::one;
  // With no base to turn or no pose to turn to, the descent starts at once; otherwise it waits for
  // the end of the turn.
  if (!liftBase || !shaftPosition) {
    Descend();
    co_return;
  }
  // The turn toward the cart may still be running after an early sale; it must not fight this one.
  baseTurn_.Kill();
  Ref<LiftView> self(this);
  baseTurn_ =
      Tweens::RotateLocal(liftBase->transform(), shaftPosition->transform().localRotation(), 2.0f)
          .OnComplete([self] {
            if (self) self->Descend();
          });
}

void LiftView::Descend() {
  // Set before the cage moves, so a box filled during the descent can call the lift: CallLift
  // kills the descent tween and heads straight for that shaft.
  isInShaftPosition = true;
  LevelView* level = mine::Level();
  Ref<ShaftView> home = level ? level->defaultShaft : Ref<ShaftView>();
  // A base capacity of 15 becomes 45 here, and the saved flag lets Awake raise it again on the
  // next load. A capacity already at the minimum or above is left alone and writes no flag.
  if (minCapacity > capacity) {
    Prefs::SetInt(Keys::FirstTImeLift, 1);
    capacity = minCapacity;
  }
  // Without a cage or a starting shaft there is nothing to animate, so the queue is resumed
  // directly.
  if (!holder || !home) {
    currentShaft = home;
    CallLift();
    return;
  }
  // The stop's world height taken as the cage's local height: the level keeps the cage's parent
  // at world height 0 with unit scale.
  const float y = mine::WorldPosition(home->liftPosition, holder->transform().position()).y;
  Ref<LiftView> self(this);
  holderMove_.Kill();
  holderMove_ = Tweens::MoveLocalY(holder->transform(), y, 2.0f).OnComplete([self, home] {
    if (!self) return;
    self->currentShaft = home;
    self->CallLift();
  });
}
