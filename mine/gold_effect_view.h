// A stream of gold pieces flying in arcs from this object to a target, one every intervalTime;
// used from each collection box to the lift and from the lift to the cart. Play() starts a flight
// (switching the object on does too); it switches itself off when the last flight has ended.
#pragma once

#include <vector>

#include "platform/engine.h"

class GoldEffectView : public eng::Component {
 public:
  // Every object below this one at any depth, collected when created; entry 0 is this object
  // itself and is skipped, every other entry is a gold piece.
  std::vector<eng::Ref<eng::GameObject>> golds;
  eng::Ref<eng::GameObject> target;  // where the pieces fly to
  float intervalTime = 0.1f;         // seconds between two pieces
  float duration = 1.0f;             // seconds of one piece's flight
  float power = 1.0f;                // height of the arc
  eng::Event<> OnGoldCompleted;      // raised when a flight has ended

  void Awake() override;
  void OnEnable() override;
  // A flight; asked for while one is still on (from the handler of the one ending, say), it
  // follows that one, so that every flight asked for ends and is announced.
  void Play();

 private:
  eng::Routine Flight();
  void Gather();
  bool again_ = false;
};
