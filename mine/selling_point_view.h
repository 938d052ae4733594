// The selling point beside the lift's head: when the lift's load reaches the cart it shows the
// full cart, a gold burst, the coin effect and the amount sold, and tips the cart a second later.
#pragma once

#include "platform/engine.h"

namespace eng {
class Animation;
}

class SellingPointView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> fullCart;       // the heap in the cart, shown from the first sale on
  eng::Ref<eng::GameObject> particlePoint;  // not consulted
  eng::Ref<eng::GameObject> unloadPoint;    // where the gold burst is shown
  eng::Ref<eng::GameObject> coinEffect;     // switched on at each sale
  eng::Ref<eng::Animation> animation;       // the cart's; its default clip plays at each sale
  // Hint shown when a full lift arrives (after cycle 0, while no guide's hint is up); hidden by
  // the sale, or when the player walks into it.
  eng::Ref<eng::GameObject> tutorial;

  // Subscribes to the lift's arrival; the lift may wake after this view, but must exist by its
  // first frame (checked in Start).
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void OnReadyToUnload();
  // Called before the lift's Unload(), so the lift still holds the amount sold.
  void LoadCart();

 private:
  void Subscribe();
  eng::Routine PlayCart();
  eng::Connection readyToUnload_;
};

// Marks the cart object.
class CartView : public eng::Component {};
