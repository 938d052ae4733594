// Dresses a character rig with the saved axe and bag: the player's own miner every time it is
// switched on and after each purchase, and the axe and bag pop-up's preview rig.
#pragma once

#include "platform/engine.h"

class SkinUpdateView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> bagHolderPoint, axeHolderPoint;  // where the bag and the axe hang
  eng::Ref<eng::GameObject> existedBag, existedAxe;          // what hangs there now

  void OnEnable() override { ApplySavedItems(); }

  // Takes off the bag and axe the rig carries and hangs the saved ones ("Prefabs/Bags/" and
  // "Prefabs/Axe/" followed by the stored id), then offers them to the rig's object and its
  // ancestors as the messages "OnUpdateBag" and "OnUpdateAxe".
  void ApplySavedItems();
  // An instance of `prefab` under `point` at its origin, unturned and unscaled.
  static eng::GameObject* Change(const eng::Prefab& prefab, eng::GameObject& point);
};
