#include "mine/player_movement.h"

#include <cmath>

#include "core/constants.h"
#include "core/controller.h"
#include "mine/climb_view.h"
#include "mine/player_view.h"
#include "mine/virtual_joystick.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "upgrades/camera_controller.h"
#include "upgrades/popup_state.h"

using namespace eng;

namespace {
// Turns `current` toward `target` by at most maxRadians, keeping current's length.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians) {
  float lc = glm::length(current), lt = glm::length(target);
  if (lc < 1e-6f || lt < 1e-6f) return current;
  Vec3 a = current / lc, b = target / lt;
  float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (angle <= maxRadians || angle < 1e-6f) return b * lc;
  Vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) axis = Vec3(0, 1, 0);  // opposite: turn about up
  return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * lc;
}
}  // namespace

void PlayerMovement::Awake() {
  if (!pv) pv = GetComponent<PlayerView>();
  GS_CHECK(!pv || mine::HooksRunBefore(*pv, *this),
           "PlayerMovement on " << gameObject().name()
                                << " runs before its PlayerView: add the body first");
  cam = Camera::main();
}

void PlayerMovement::Update() {
  if (Input::GetMouseButtonDown(0)) isDown = true;
  if (Input::GetMouseButtonUp(0)) {
    isDown = false;
    if (joystick) joystick->distance = 0.0f;
  }
  // A held keyboard direction steers like a held finger.
  bool steering = isDown || (joystick && joystick->held());
  if (pv && pv->anim) {
    pv->anim->SetBool(AnimationHash::Run, steering);
    pv->anim->SetFloat(AnimationHash::RunSpeed, joystick ? joystick->distance : 0.0f);
  }
}

void PlayerMovement::FixedUpdate() {
  if (!pv || !joystick) return;
  PlayerView& body = *pv;
  if (body.climbView) body.climbView->InputDirection = joystick->InputDirection;
  if (body.climbing || PopUpState::AnyBlockingMovement()) return;
  Controller* c = Controller::self.get();
  if (c && c->cameraController && c->cameraController->isShowingLiftDemonstration) return;
  if (!isDown && !joystick->held()) return;
  const float dt = Time::fixedDeltaTime();
  const float d = joystick->distance;
  float factor = d == 0.0f ? 0.0f : (d < 0.5f ? 0.7f : d);
  Transform& t = transform();
  Vec3 forward = t.forward();
  Vec3 next = t.position() + forward * dt * body.moveSpeed * factor;
  if (body.rb)
    body.rb->MovePosition(next);
  else
    t.SetPosition(next);
  if (body.anim) body.anim->SetFloat(AnimationHash::RunSpeed, d);
  Vec3 want(-joystick->InputDirection.x, 0.0f, -joystick->InputDirection.z);
  Vec3 turned = RotateTowards(forward, want, body.rotationSpeed * d * dt);
  Quat rot = LookRotation(turned, Vec3(0, 1, 0));
  if (body.rb)
    body.rb->MoveRotation(rot);
  else
    t.SetRotation(rot);
}
