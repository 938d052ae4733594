/*
 * Merges a finger's drag and held keys or a controller's stick into one InputDirection. A touch
 * enters through OnPointerDown, which forwards to OnDrag: the first event claims the pointer and
 * places the joystick, later ones steer, and OnPointerUp frees it. Update reads held input only
 * while no finger is down.
 */
#include "mine/virtual_joystick.h"

#include <algorithm>

#include "core/controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui_rect.h"
#include "ui/modal_layers.h"
#include "ui/page_manager.h"
#include "ui/ui_controller.h"
#include "upgrades/camera_controller.h"
#include "upgrades/popup_state.h"

using namespace eng;

void VirtualJoystick::Awake() {
  if (!mainCam) mainCam = Camera::main();
  InputDirection = Vec3(0.0f);
  if (EventSystem* es = EventSystem::current()) es->multiTouchEnabled = false;
}

bool VirtualJoystick::CanSteer() {
  if (ModalLayers::AnyShown() || PopUpState::AnyBlockingMovement()) return false;
  if (UI* pages = UI::Instance.get())
    if (pages->purchasePrefab && pages->currentPageName() == pages->purchasePrefab.name())
      return false;
  Controller* c = Controller::self.get();
  if (!c) return true;
  if (c->cameraController && c->cameraController->isShowingLiftDemonstration) return false;
  UIController* ui = c->uiController.get();
  // Missing objects do not block steering; here only a gamePlay object that exists and is inactive
  // does.
  return !ui || !ui->gamePlay || ui->gamePlay->activeInHierarchy();
}

void VirtualJoystick::Update() {
  if (jstick) {
    const bool show = CanSteer();
    if (jstick->activeSelf() != show) jstick->SetActive(show);
  }
  if (down) return;  // a finger on the stick wins
  Vec2 held = Input::heldStick();
  if (held != Vec2(0.0f))
    HoldDirection(held);
  else
    ReleaseHold();
}

void VirtualJoystick::OnDrag(PointerEventData& e) {
  if (!bgImg || !jsImg || !jstick) return;
  // An id of -1 means no finger has claimed the stick, so the next one may.
  if (pointerId_ >= 0 && e.pointerId != pointerId_) return;  // one finger steers
  RectTransform* knob = jsImg->GetComponent<RectTransform>();
  RectTransform* bg = bgImg->GetComponent<RectTransform>();
  if (!knob || !bg) return;
  if (!down) {
    down = true;
    pointerId_ = e.pointerId;
    // The joystick jumps to where the finger touched.
    RectTransform* area = jstick->GetComponent<RectTransform>();
    RectTransform* parent = area ? area->parentRect() : nullptr;
    Vec3 world;
    if (parent && RectTransformUtility::ScreenPointToWorldPointInRectangle(
                      *parent, e.position, e.pressEventCamera, world))
      jstick->transform().SetPosition(world);
    startPosition = knob->anchoredPosition();
    InputDirection = Vec3(0.0f);
    return;
  }
  // Measured before the knob moves below, hence the previous event's offset: 16.5 pixels from the
  // start gives 0.5.
  distance = glm::length(startPosition - knob->anchoredPosition()) / 33.0f;
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*bg, e.position, e.pressEventCamera,
                                                                local))
    return;
  Rect r = bg->rect();
  float x = local.x / r.width, y = local.y / r.height;
  // Half the background's width is full deflection: at width 200, a local x of 50 gives 0.25,
  // doubled to 0.5.
  InputDirection = Vec3(2.0f * x, 0.0f, 2.0f * y);
  // Only longer vectors are cut, so a short drag keeps its partial strength; (1.2, 0, 1.6) becomes
  // (0.6, 0, 0.8).
  if (glm::length(InputDirection) > 1.0f) InputDirection = glm::normalize(InputDirection);
  knob->SetAnchoredPosition(
      Vec2(InputDirection.x * r.width / 3.0f, InputDirection.z * r.height / 3.0f));
}

void VirtualJoystick::OnPointerUp(PointerEventData& e) {
  if (pointerId_ >= 0 && e.pointerId != pointerId_) return;
  pointerId_ = -1;
  InputDirection = Vec3(0.0f);
  if (jsImg)
    if (RectTransform* knob = jsImg->GetComponent<RectTransform>())
      knob->SetAnchoredPosition(Vec2(0.0f));
  down = false;
}

void VirtualJoystick::HoldDirection(Vec2 direction) {
  float len = glm::length(direction);
  // Also keeps the divisions below away from a zero length.
  if (len < 1e-6f) return ReleaseHold();
  held_ = true;
  // The direction has full length and distance carries the tilt: (0.3, 0.4) gives (0.6, 0, 0.8)
  // and 0.5.
  InputDirection = Vec3(direction.x / len, 0.0f, direction.y / len);
  distance = std::min(len, 1.0f);
}

void VirtualJoystick::ReleaseHold() {
  // Update calls this every frame without finger or held input, so only a hold that HoldDirection
  // began is cleared.
  if (!held_) return;
  held_ = false;
  InputDirection = Vec3(0.0f);
  distance = 0.0f;
}
