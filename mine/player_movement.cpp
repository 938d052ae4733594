#include "mine/player_movement.h"

#include <algorithm>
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
// Turns `current` toward `target` about world up by at most maxRadians, keeping current's length.
// A half turn goes by the camera's side (+z), so the miner's face shows as he reverses.
Vec3 TurnTowards(const Vec3& current, const Vec3& target, float maxRadians) {
  const Vec2 a(current.x, current.z), b(target.x, target.z);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return current;
  const float from = std::atan2(a.x, a.y), to = std::atan2(b.x, b.y);
  float delta = std::remainder(to - from, 2.0f * kPi);
  if (std::abs(std::abs(delta) - kPi) < 0.05f) {
    // Nearly opposite: the heading whose way passes through +z (heading 0).
    delta = std::abs(from) < 1e-4f ? kPi : (from > 0.0f ? -std::abs(delta) : std::abs(delta));
  }
  const float step = std::clamp(delta, -maxRadians, maxRadians);
  const float h = from + step;
  return Vec3(std::sin(h) * la, current.y, std::cos(h) * la);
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
  // A held keyboard direction or pad stick steers like a held finger.
  bool steering = isDown || (joystick && joystick->held());
  if (pv && pv->anim) {
    pv->anim->SetBool(AnimationHash::Run, steering);
    pv->anim->SetFloat(AnimationHash::RunSpeed, RunSpeed());
  }
}

float PlayerMovement::RunSpeed() const {
  // Standing against rock, or with the stick straight up or down, the legs rest.
  if (blocked_ || !walking_) return 0.0f;
  return joystick ? joystick->distance : 0.0f;
}

void PlayerMovement::FixedUpdate() {
  if (!pv || !joystick) return;
  PlayerView& body = *pv;
  if (body.climbView) body.climbView->InputDirection = joystick->InputDirection;
  Transform& t = transform();
  // How far the last step's move got: under a quarter of what was asked means something blocks.
  const float moved = std::abs(t.position().x - lastX_);
  blocked_ = asked_ > 1e-5f && moved < 0.25f * asked_;
  asked_ = 0.0f;
  lastX_ = t.position().x;
  if (body.climbing) {
    lineZ_ = kNoLine;  // the line is taken again where the climb ends
    return;
  }
  if (lineZ_ == kNoLine) lineZ_ = t.position().z;
  walking_ = false;
  if (PopUpState::AnyBlockingMovement()) return;
  Controller* c = Controller::self.get();
  if (c && c->cameraController && c->cameraController->isShowingLiftDemonstration) return;
  if (!isDown && !joystick->held()) return;
  const float dt = Time::fixedDeltaTime();
  const float d = joystick->distance;
  float factor = d == 0.0f ? 0.0f : (d < 0.5f ? 0.7f : d);
  Vec3 want(-joystick->InputDirection.x, 0.0f, -joystick->InputDirection.z);
  const float len = glm::length(want);
  // The miner walks along the walkway's line at the stick's sideways share of the speed, and
  // turns toward the reversed stick quickly whatever the stick's deflection.
  const float along = len > 1e-6f ? want.x / len : 0.0f;
  Vec3 next = t.position();
  next.x += along * dt * body.moveSpeed * factor;
  next.z = lineZ_;
  walking_ = std::abs(along) > 0.2f && factor > 0.0f;
  asked_ = std::abs(next.x - t.position().x);
  if (body.rb)
    body.rb->MovePosition(next);
  else
    t.SetPosition(next);
  if (body.anim) body.anim->SetFloat(AnimationHash::RunSpeed, RunSpeed());
  if (d <= 0.0f) return;
  Vec3 forward = t.forward();
  Vec3 turned = TurnTowards(forward, want, body.rotationSpeed * std::max(d, 1.0f) * dt);
  Quat rot = LookRotation(turned, Vec3(0, 1, 0));
  if (body.rb)
    body.rb->MoveRotation(rot);
  else
    t.SetRotation(rot);
}
