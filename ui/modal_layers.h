// The modal layers on the screen: each pop-up says when its layer goes up and when it goes down,
// under its own name, so whoever asks which dialog is in front (the back action, the simulator's
// report, tests) asks one place instead of every pop-up class. An entry whose owner has gone
// reads as closed, so a scene replaced under an open pop-up leaves nothing behind.
//
//   ModalLayers::Shown(*this, "WorkerUpgradePopUp");  // when its layer goes up
//   ModalLayers::Hidden(*this);                        // when it goes down
//
// Or put a ModalLayer on the pop-up's canvas object: it is up exactly while that object is active.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

class ModalLayers {
 public:
  // Puts `owner`'s layer on top under `name` (again: renamed and moved to the top).
  static void Shown(eng::Component& owner, std::string name);
  static void Hidden(const eng::Component& owner);
  // The layer in front, or "" when none is up.
  static std::string Top();
  // Every layer up, bottom first.
  static std::vector<std::string> Names();
  static bool AnyShown() { return !Top().empty(); }
  // Forgets every entry (ResetGameStatics).
  static void Reset();
};

// Registers its object's layer under `layerName` (the object's name when empty) while the
// object is active.
class ModalLayer : public eng::Component {
 public:
  std::string layerName;

  void OnEnable() override;
  void OnDisable() override;
};
