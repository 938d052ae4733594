// The mine's root view: registers itself as the current level, has the bought shafts rebuilt,
// and carries the two level-wide events through which collection boxes tell the lift about gold.
#pragma once

#include <vector>

#include "platform/engine.h"

class LadderCollider;
class LiftView;
class SellingPointView;
class ShaftView;
class CollectionBoxView;

class LevelView : public eng::Component {
 public:
  eng::Ref<LadderCollider> topLadderCollider;  // not consulted
  eng::Ref<LiftView> liftView;
  eng::Ref<SellingPointView> sellingPointView;
  eng::Ref<eng::GameObject> unloadPoint;  // where the sold amount pops up
  eng::Ref<ShaftView> defaultShaft;       // the starting shaft, the lift's home stop
  // Parent of every shaft, the starting one included; bought shafts are placed in its space.
  eng::Ref<eng::GameObject> shaftParent;
  // By shaft index: element 0 is the starting shaft (set in the editor), n the n-th bought.
  std::vector<eng::Ref<ShaftView>> shaftViews;
  eng::Event<CollectionBoxView&> OnFillCollectionBox;    // gold was put into a box
  eng::Event<CollectionBoxView&> OnUnloadCollectionBox;  // a box was offered to the lift

  // Needs the locator awake (checked); the lift and the selling point check that this view woke
  // before them.
  void Awake() override;
};
