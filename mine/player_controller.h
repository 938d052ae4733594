// The player's location listener: frames the camera rig for the surface or the shafts.
#pragma once

#include "mine/player_view.h"
#include "platform/engine.h"

class PlayerController : public eng::Component {
 public:
  eng::Ref<PlayerView> selfPlayer;
  eng::Ref<eng::Component> selfPlayerSkin;  // the skin changer (axe and bag models)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLocationChange(LocationInfo info);

 private:
  eng::Connection locationChange_;
};

// Keeps its object at the player's character.
class PositionTrackerView : public eng::Component {
 public:
  void Update() override;
};
