/*
 * Each physics step refreshes the ground flag, decides whether a climb starts or ends, then moves
 * the body. Two flags carry the state: the body's climbing flag is set when a climb starts and
 * cleared when the step-off tween ends, while canMove_ is true only between the step-on and
 * step-off tweens. During either tween, LadderCheck therefore starts and stops nothing and
 * LadderMovement does not run.
 */
#include "mine/climb_view.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "mine/ladder_collider.h"
#include "mine/player_movement.h"
#include "mine/player_view.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"

using namespace eng;

void ClimbView::Awake() {
  if (!playerView) playerView = GetComponent<PlayerView>();
  // The ladder checks read this physics step's forward ray and steering input.
  GS_CHECK(
      !playerView || mine::HooksRunBefore(*playerView, *this),
      "ClimbView on " << gameObject().name() << " runs before its PlayerView: add the body first");
  const PlayerMovement* steering = GetComponent<PlayerMovement>();
  GS_CHECK(!steering || mine::HooksRunBefore(*steering, *this),
           "ClimbView on " << gameObject().name()
                           << " runs before its PlayerMovement: add the steering first");
}

void ClimbView::FixedUpdate() {
  if (!playerView) return;
  GroundCheck();
  LadderCheck();
  LadderMovement();
}

// The ray starts 1.5 above the body's position and is 1.8 long, so ground counts down to 0.3 below
// that position.
void ClimbView::GroundCheck() {
  playerView->isInGround = Physics::Raycast(transform().position() + groundCheckOffset,
                                            Vec3(0, -1, 0), 1.8f, GroundMask);
}

void ClimbView::LadderCheck() {
  ladder_.reset();
  if (!autoClimbing) return;
  PlayerView& pv = *playerView;
  Collider* hit = pv.MiddleHitCollider();
  LadderCollider* ladder =
      hit && pv.MiddleHitLayer() == Layers::Ladder ? hit->GetComponent<LadderCollider>() : nullptr;
  ladder_ = ladder;
  const float x = InputDirection.x, z = InputDirection.z;
  if (!canMove_ && !pv.climbing) {
    bool start = false;
    if (ladder) {
      // At the surface a push down starts the climb: x = 0, z = -1 does, but x = -0.8, z = -0.5
      // does not, as x is below z.
      start = ladder->top && z < 0.0f && x > z;
      // On any ladder a strong push up or a push left starts it, such as x = 0.1, z = 0.9 or x =
      // -0.6, z = 0.
      if (!start) start = (z > 0.8f && z > x) || (x < -0.5f && x < z);
    }
    // In front of a ladder the miner need not face it: a clear push up, or down where the column
    // goes on below, is enough.
    const bool up = z > 0.5f && z > std::abs(x);
    const bool down = -z > 0.5f && -z > std::abs(x);
    if (!start && (up || down)) {
      LadderCollider* near = CatchZoneLadder();
      if (near && (up || WayDown(*near))) {
        ladder = near;
        start = true;
      }
    }
    // The ladder is not null here: start is set only where a ladder was seen or found in the catch
    // zone.
    if (start) StartClimbing(*ladder);
    return;  // a start and a stop never happen in the same step
  }
  // Letting go of the stick or turning it away from up ends the hold, so the next push up can step
  // off.
  if (!(z > 0.0f && z > std::abs(x))) holdAtTop_ = false;
  if (!ladder || !pv.climbing || !canMove_) return;
  const bool right = x > 0.8f && x > z;
  const bool up = z > 0.0f && z > x && !holdAtTop_;
  // A top ladder is left by pushing up or right, the others only by pushing right, for example x =
  // 0.9, z = 0.2.
  if (ladder->top ? up || right : right) StopClimbing(*ladder);
}

LadderCollider* ClimbView::CatchZoneLadder() const {
  if (catchDistance <= 0.0f) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(transform().position() + PlayerView::middleCheckOffset, catchDirection, hit,
                        catchDistance, Layers::Mask(Layers::Ladder)))
    return nullptr;
  return hit.collider ? hit.collider->GetComponent<LadderCollider>() : nullptr;
}

bool ClimbView::WayDown(const LadderCollider& ladder) const {
  if (ladder.top) return true;
  if (!ladder.startPoint) return false;
  // The same ray as GroundCheck, cast from the step-on point: ground within 0.3 below it means the
  // column ends there.
  return !Physics::Raycast(ladder.startPoint->transform().position() + groundCheckOffset,
                           Vec3(0, -1, 0), 1.8f, GroundMask);
}

void ClimbView::LadderMovement() {
  if (!canMove_) return;
  const float z = InputDirection.z;
  float step = 0.0f;
  if (z > 0.0f) step = 1.0f;
  // On the ground a push down moves nothing, so the climber does not sink through the floor.
  if (z < 0.0f) step = playerView->isInGround ? 0.0f : -1.0f;
  Vec3 p = transform().position();
  // Three units a second: a physics step of 0.02 s moves the body 0.06.
  p.y += Time::fixedDeltaTime() * 3.0f * step;
  // Nothing to climb above the surface entrance: a climber held there waits at its step-on point.
  if (LadderCollider* l = ladder_.get(); l && l->top && l->startPoint && step > 0.0f) {
    const float top = l->startPoint->transform().position().y;
    if (p.y >= top && holdAtTop_) {
      // Stops the rise at the step-on height without pulling down a body already above it: with
      // top at 10, a climber at 9.98 ends at 10, one at 10.02 stays there.
      p.y = std::max(top, transform().position().y);
      step = 0.0f;
    }
  }
  if (p.y < startY_ - 0.3f) holdAtTop_ = false;
  transform().SetPosition(p);
  if (playerView->anim) playerView->anim->SetFloat(AnimationHash::ClimbSpeedHash, step);
}

void ClimbView::StartClimbing(LadderCollider& ladder, std::function<void()> onComplete) {
  PlayerView& pv = *playerView;
  pv.climbing = true;
  // While kinematic, the body is moved by the tweens and SetPosition rather than by gravity;
  // StopClimbing gives it back to physics only when its tween has ended.
  if (pv.rb) pv.rb->isKinematic = true;
  Tweens::Rotate(transform(), Euler(0, 180, 0), 0.3f);
  if (pv.anim) pv.anim->SetBool(AnimationHash::Climbing, true);
  pv.locationInfo = LocationInfo::Shaft;
  pv.OnLocationChange.Raise(LocationInfo::Shaft);
  pv.currentShaft = ladder.shaftView;
  Vec3 target =
      ladder.startPoint ? ladder.startPoint->transform().position() : transform().position();
  holdAtTop_ = ladder.top;
  startY_ = target.y;
  // The callback runs after this call has returned, so it checks that the view still exists before
  // using it.
  Ref<ClimbView> self(this);
  Tweens::Move(transform(), target, 0.3f).OnComplete([self, onComplete] {
    if (!self) return;
    self->canMove_ = true;
    if (onComplete) onComplete();
  });
}

void ClimbView::StopClimbing(LadderCollider& ladder, std::function<void()> onComplete) {
  PlayerView& pv = *playerView;
  // Cleared before the tween starts, so LadderMovement does not set the position against it and a
  // second stop cannot begin.
  canMove_ = false;
  pv.locationInfo = ladder.top ? LocationInfo::Top : LocationInfo::Shaft;
  pv.OnLocationChange.Raise(pv.locationInfo);
  pv.currentShaft = ladder.shaftView;
  if (pv.anim) pv.anim->SetBool(AnimationHash::Climbing, false);
  Vec3 target = ladder.endPoint ? ladder.endPoint->transform().position() : transform().position();
  Ref<ClimbView> self(this);
  Tweens::Move(transform(), target, 0.3f).OnComplete([self, onComplete] {
    if (!self || !self->playerView) return;
    PlayerView& p = *self->playerView;
    if (p.rb) p.rb->isKinematic = false;
    p.climbing = false;
    if (onComplete) onComplete();
  });
}
