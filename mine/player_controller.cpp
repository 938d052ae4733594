/*
 * Links the player's movements to the camera. While enabled, the controller listens for the
 * miner's location changes and glides the rig's root to the matching pose; the tracker separately
 * copies the miner's position to its own object every frame.
 */
#include "mine/player_controller.h"

#include "core/constants.h"
#include "core/controller.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui_events.h"
#include "upgrades/camera_controller.h"

using namespace eng;

void PlayerController::Awake() {
  if (EventSystem* es = EventSystem::current()) es->multiTouchEnabled = false;
  // Pass-through characters ignore each other and ordinary characters; collisions between two
  // ordinary characters are not changed here.
  Physics::IgnoreLayerCollision(Layers::CharacterPassThrough, Layers::CharacterPassThrough);
  Physics::IgnoreLayerCollision(Layers::Character, Layers::CharacterPassThrough);
}

void PlayerController::OnEnable() {
  // The player must be linked before this runs: without one nothing is subscribed until the next
  // enable.
  if (!selfPlayer) return;
  Ref<PlayerController> self(this);
  locationChange_ = selfPlayer->OnLocationChange.Subscribe([self](LocationInfo info) {
    if (self) self->OnLocationChange(info);
  });
}

void PlayerController::OnDisable() { locationChange_.Disconnect(); }

void PlayerController::OnLocationChange(LocationInfo info) {
  Controller* c = Controller::self.get();
  Cam::CameraController* rig = c ? c->cameraController.get() : nullptr;
  if (!rig || !rig->root) return;
  bool top = info == LocationInfo::Top;
  const Ref<GameObject>& pose = top ? rig->topPoint : rig->shaftPoint;
  // Set before the pose is checked, so the view angle changes even when that pose is missing.
  rig->fieldOfView = top ? 60.0f : 75.0f;
  if (!pose) return;
  Transform& root = rig->root->transform();
  Tweens::MoveLocal(root, pose->transform().localPosition(), 1.0f);
  Tweens::RotateLocal(root, pose->transform().localRotation(), 1.0f);
}

void PositionTrackerView::Update() {
  Controller* c = Controller::self.get();
  PlayerController* pc = c ? c->playerController.get() : nullptr;
  if (pc && pc->selfPlayer) transform().SetPosition(pc->selfPlayer->transform().position());
}
