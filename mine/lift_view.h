// The lift: queues the collection boxes that received gold, always serves the shallowest, takes
// what fits, rises to the surface when exactly full, and after the sale turns back, descends to
// the starting shaft and resumes. Its capacity comes from its model (see LiftFollowerView).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/tween.h"

class ShaftView;
class CollectionBoxView;
class GoldEffectView;
class LiftFollowerView;

enum class LiftStatus { Ready = 0 };

class LiftView : public eng::Component {
 public:
  float minCapacity = 45.0f;  // the least capacity once the first load has been sold
  float capacity = 15.0f;     // the base model's; raised to minCapacity after the first sale
  float currentValue = 0.0f;  // gold units on board; lost on reload
  std::vector<eng::Ref<eng::GameObject>> stages;  // load pictures, at least 4
  eng::Ref<eng::GameObject> liftBase;             // turns between shaft-facing and sell-facing
  eng::Ref<eng::GameObject> holder;               // the cage that travels
  eng::Ref<eng::GameObject> shaftPosition;        // local rotation: liftBase's while serving shafts
  // Local height: the cage's at the surface; local rotation: liftBase's at the selling point.
  eng::Ref<eng::GameObject> sellPosition;
  bool isReady = true;            // not travelling between shafts
  bool isInShaftPosition = true;  // serving the shafts (false from leaving for the surface on)
  eng::Ref<GoldEffectView> goldEffectView;      // the flight of the load to the cart
  eng::Ref<ShaftView> currentShaft;             // where it stands; empty while travelling
  eng::Event<> OnReadyToUnload;                 // arrived at the surface
  eng::Ref<LiftFollowerView> liftFollower;      // the upgraded model in use, if any
  eng::Ref<eng::GameObject> mainLift;           // the base model's look
  eng::Ref<eng::GameObject> particlePoint;      // at the cart: where the load flies
  eng::Ref<eng::GameObject> liftParticlePoint;  // on the lift: where the boxes' gold flies

  // Needs the level view awake (checked): build the lift under the level, or after it.
  void Awake() override;
  void OnDisable() override;

  void OnFillCollectionBox(CollectionBoxView& box);
  // Serves the shallowest waiting box.
  void CallLift();
  void CallLift(ShaftView& shaftView, const std::function<void(LiftStatus)>& status);
  void UpdateStage();
  void FillStart(float value);
  // A box's gold has arrived: rise if exactly full, then serve the next box.
  void FillFinish();
  // The load has reached the cart: sell it and go back down.
  void Unload();

  // The boxes waiting for the lift, in the order it will serve them.
  std::vector<eng::Ref<CollectionBoxView>> waitingBoxes() const;
  int trips() const { return trips_; }
  // At the surface with its load not yet sold: from the end of the rise until the sale.
  bool waitingToUnload() const { return waitingToUnload_; }

 private:
  eng::Routine ReturnRoutine();
  void Descend();

  // Waiting boxes, shallowest shaft first and in the order they asked within one: a fill costs
  // a search in the queue, not a pass over every waiting box. A box that is gone, or has no
  // shaft, is dropped when it comes to the front.
  using QueueKey = std::pair<int, uint64_t>;  // shaft index, order of asking
  struct Waiting {
    eng::Ref<CollectionBoxView> box;
    uint64_t id = 0;  // the box's handle, for membership
  };
  std::map<QueueKey, Waiting> queue_;
  std::unordered_map<uint64_t, QueueKey> queued_;
  uint64_t asked_ = 0;
  void Dequeue(uint64_t id);
  eng::Connection fillCollectionBox_;
  eng::Tween holderMove_;
  eng::Tween baseTurn_;
  int trips_ = 0;      // loads sold since the scene was loaded
  bool sold_ = false;  // this trip's load is sold (possibly before the rise ended)
  bool waitingToUnload_ = false;
};
