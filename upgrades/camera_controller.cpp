/*
 * Makes the camera follow the miner, keeps a chosen span of the mine in view and plays the lift
 * upgrade's demonstration. Following runs in LateUpdate and moves the camera's parent; the
 * demonstration tweens that same parent, so a shared flag holds off Follow until the flight home
 * is over. Field-of-view changes run as a routine of their own. DiamondDemoView, apart from all
 * this, takes an object through a list of steps, one per key press.
 */
#include "upgrades/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/controller.h"
#include "mine/player_controller.h"
#include "mine/player_view.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "toolkit/stay_on_screen.h"
#include "upgrades/upgrade_controller.h"
#include "upgrades/upgrade_screen.h"

using namespace eng;

namespace Cam {

void CameraController::Update() {
  if (isShowingLiftDemonstration || !mainCamera) return;
  float cur = mainCamera->fieldOfView;
  // Clamp01 limits the share covered in one frame, so a very long frame lands on the target
  // instead of overshooting it.
  mainCamera->fieldOfView =
      cur + (fieldOfView - cur) * Clamp01(Time::deltaTime() / kFieldOfViewEasing);
}

void CameraController::LateUpdate() {
  Follow();
  // Hint captions near the screen's edges are moved in once the camera has moved.
  StayOnScreen::AfterCameraMoved();
}

void CameraController::Follow() {
  if (Input::GetKeyDown('k'))
    UpdateFieldView(fieldOfView == normalFieldView ? actionFieldView : normalFieldView, 0.0f);
  // The tweens own the camera's parent during the demonstration; following now would pull it back
  // each frame.
  if (isShowingLiftDemonstration) return;
  Controller* c = Controller::self.get();
  PlayerController* pc = c ? c->playerController.get() : nullptr;
  if (!pc || !pc->selfPlayer || !mainCamParent) return;
  Vec3 p = pc->selfPlayer->transform().position();
  float target = p.x > kRightThreshold ? maxOffset : 0.0f;
  // The offset is eased, so crossing the threshold does not make the camera jump.
  offset.x += (target - offset.x) * Clamp01(Time::deltaTime() / kOffsetEasing);
  Vec3 at = p + offset;
  // Applied after the offset, so the limits hold for the final position.
  at.x = KeepInView(at.x, p, pc->selfPlayer->locationInfo == LocationInfo::Top);
  mainCamParent->transform().SetPosition(at);
}

float CameraController::KeepInView(float x, const Vec3& miner, bool top) {
  const Vec2 keep = top ? topKeepInView : shaftKeepInView;
  // A span whose start lies beyond its end switches the limits off. The height test also protects
  // the division below.
  if (!mainCamera || keep.x > keep.y || Screen::height() <= 0) return x;
  // Half the view's width where the floors are, as the camera stands now.
  const float depth = std::abs(mainCamera->transform().position().z - miner.z);
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  // At depth 10, a 60-degree view and an aspect of 0.5, half is 10 * 0.577 * 0.5, about 2.9.
  const float half = depth * std::tan(0.5f * mainCamera->fieldOfView * kDeg2Rad) * aspect;
  // The range of camera x that keeps the whole span visible. For a span from 0 to 4 with margin
  // 0.5, a half of 3 gives 1.5 to 2.5; a half of 2 gives 2.5 to 1.5, which is inverted, so both
  // ends become 2.
  Vec2 want(keep.y - half + keepMargin, keep.x + half - keepMargin);
  if (want.x > want.y) want = Vec2(0.5f * (want.x + want.y));  // too narrow: centre the span
  // The range moves smoothly when the location changes; within one it stays put.
  if (!boundsSet_) bounds_ = want, boundsSet_ = true;
  bounds_ += (want - bounds_) * Clamp01(Time::deltaTime() / kFieldOfViewEasing);
  // The limits stay in order, as std::clamp requires, because easing blends two ordered ranges.
  x = std::clamp(x, bounds_.x, bounds_.y);
  // The miner never leaves the picture, nor the gauge and the pop-ups beside him.
  const float reach = std::max(half - kMinerRoom, 0.0f);
  // Comes last so that the miner wins over the span. A view narrower than his room gives a reach
  // of 0, which centres the camera on him.
  return std::clamp(x, miner.x - reach, miner.x + reach);
}

void CameraController::OnDisable() {
  // A demonstration cut short must not leave the miner held.
  isShowingLiftDemonstration = false;
}

void CameraController::StartLiftUpgradeDemonstration() {
  StartRoutine(ShowLiftUpgradeDemonstration());
}

Routine CameraController::ShowLiftUpgradeDemonstration() {
  Controller* c = Controller::self.get();
  UpgradeController* up = c ? c->upgradeController.get() : nullptr;
  // With nowhere to fly, the upgrade is still applied, just without the show.
  if (!mainCamParent || !liftUpgradeDemonstrationPoint) {
    if (up) up->UpdateLift();
    co_return;
  }
  isShowingLiftDemonstration = true;
  Transform& follow = mainCamParent->transform();
  // Saved before the tweens start, because the flight home needs the pose the camera left.
  const Vec3 homePosition = follow.position();
  const Quat homeRotation = follow.rotation();
  const Transform& watch = liftUpgradeDemonstrationPoint->transform();
  Tweens::Move(follow, watch.position(), kDemonstrationFlight);
  Tweens::Rotate(follow, watch.rotation(), kDemonstrationFlight);
  co_await WaitSeconds{kDemonstrationWait};
  upgrades::PlayConfetti();
  // Applied between the two waits, so the lift changes during the visit and not at the moment of
  // the purchase.
  if (up) up->UpdateLift();
  co_await WaitSeconds{kDemonstrationWait};
  // The parent may have been destroyed during the waits, which is also why the earlier reference
  // is not used again. The flag has to be cleared here, as no flight home will do it.
  if (!mainCamParent) {
    isShowingLiftDemonstration = false;
    co_return;
  }
  Tweens::Move(mainCamParent->transform(), homePosition, kDemonstrationFlight);
  Ref<CameraController> self(this);
  // Following resumes when this tween completes, not when the routine ends, which is earlier. Both
  // tweens last equally long, so one completion is enough.
  Tweens::Rotate(mainCamParent->transform(), homeRotation, kDemonstrationFlight).OnComplete([self] {
    if (self) self->isShowingLiftDemonstration = false;
  });
}

void CameraController::UpdateFieldView(float fv, float wait) {
  // Only the earlier field-of-view change stops; the lift demonstration runs on.
  StopRoutine(fieldView_);
  fieldView_ = StartRoutine(FieldViewRoutine(fv, wait));
}

Routine CameraController::FieldViewRoutine(float fv, float wait) {
  if (wait > 0.0f) co_await WaitRealSeconds{wait};
  float t = 0.0f;
  for (;;) {
    t += Time::deltaTime();
    if (mainCamera) {
      float cur = mainCamera->fieldOfView;
      // Each frame closes the fraction t of the gap that is left, so the change speeds up and
      // closes fully at t = 1. With frames of 0.5 s, going from 60 to 40 gives 50 and then 40.
      mainCamera->fieldOfView = cur + (fv - cur) * std::min(t, 1.0f);
    }
    co_await NextFrame{};
    if (t >= 1.0f) co_return;
  }
}

}  // namespace Cam

void DiamondDemoView::Awake() {
  if (!Instance) Instance = this;
}

void DiamondDemoView::Start() {
  // The first step is taken at once, without a jump. If it is missing the object stays where it
  // is, but the count still moves on.
  if (!steps.empty() && steps[0]) {
    Transform& s = steps[0]->transform();
    transform().SetPositionAndRotation(s.position(), s.rotation());
  }
  ++count;
}

void DiamondDemoView::Update() {
  if (!Input::GetKeyDown('t')) return;
  // One press after the last step hides the object; an empty list hides it on the first press.
  if (count >= static_cast<int>(steps.size())) {
    gameObject().SetActive(false);
    return;
  }
  GameObject* step = steps[static_cast<size_t>(count)].get();
  if (step) {
    transform().SetParent(nullptr, true);
    // Attached to the step before the tweens start, since their targets are local to the new
    // parent: zero is the step's own position.
    transform().SetParent(&step->transform(), true);
    Tweens::Jump(transform(), Vec3(0.0f), 1.2f, 1, 0.8f, true).SetEase(Ease::Linear);
    Tweens::RotateLocal(transform(), Quat(1, 0, 0, 0), 0.8f).SetEase(Ease::Linear);
  }
  // Also counted for a missing step, which therefore uses up one press without moving anything.
  ++count;
}
