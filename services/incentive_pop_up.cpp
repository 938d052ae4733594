/*
 * Runs one canvas with two boxes, a message and a coin offer, of which one is active at a time.
 * Open and OpenCoinPopUp feed StartToOpen; the button, Cancel and Close feed StartToClose, which
 * plays the zoom backwards and then runs a callback. The callback given to Open stays stored, so
 * later closes through the button or Cancel run it again, while Close runs the one it is handed.
 */
#include "services/incentive_pop_up.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "toolkit/actions.h"

using namespace eng;

void IncentivePopUp::Awake() {
  if (Instance) return;
  Instance = this;
  Shown(false);
  UseMainCamera();
}

void IncentivePopUp::Update() {
  if (Input::GetKeyDown('c')) OpenCoinPopUp();
}

void IncentivePopUp::UseMainCamera() {
  if (canvas) canvas->worldCamera = Camera::main();
}

void IncentivePopUp::Shown(bool on) {
  if (canvas) canvas->gameObject().SetActive(on);
}

void IncentivePopUp::Open(const std::string& title, const std::string& details,
                          const std::string& buttonText, bool /*isToActiveCharacterHolder*/,
                          Callback isButtonClicked) {
  // Taken afresh at each opening, so the canvas follows whichever camera is the main one by then.
  UseMainCamera();
  isSubmitClicked = std::move(isButtonClicked);
  if (titleText) titleText->SetText(title);
  if (detailsText) {
    detailsText->SetText(details);
    // Undoes ActiveCharacterHolder, which hides this text.
    detailsText->gameObject().SetActive(true);
  }
  if (!buttonText.empty() && buttonTextValue) buttonTextValue->SetText(buttonText);
  StartRoutine(StartToOpen(false));
}

void IncentivePopUp::OpenCoinPopUp() {
  UseMainCamera();
  StartRoutine(StartToOpen(true));
}

Routine IncentivePopUp::StartToOpen(bool isCoinPopUp) {
  Shown(true);
  if (panel) StartRoutine(Actions::FadeTo(*panel, kPanelAlpha, kFadeDuration));
  for (const Ref<GameObject>& box : {popUpBox, coinPopUpBox})
    if (box) box->transform().SetLocalScale(kHiddenScale);
  if (popUpBox) popUpBox->SetActive(!isCoinPopUp);
  if (coinPopUpBox) coinPopUpBox->SetActive(isCoinPopUp);
  if (isCoinPopUp && watchAd) watchAd->SetActive(false);
  Ref<GameObject> box = isCoinPopUp ? coinPopUpBox : popUpBox;
  // Only the overshoot is awaited. The settling zoom runs on by itself, so isOpen turns true after
  // about 0.2 s, before the box is at rest.
  if (box) co_await Actions::ZoomTo(*box, kOvershootScale, kZoomDuration);
  if (box) StartRoutine(Actions::ZoomTo(*box, kRestScale, kZoomDuration));
  isOpen = true;
}

void IncentivePopUp::ButtonAction() {
  // cancelAnimation is never set, so the callback always runs after the close.
  if (!cancelAnimation) StartRoutine(StartToClose(isSubmitClicked, false));
}

void IncentivePopUp::Cancel(bool isCoinPopUp) {
  StartRoutine(StartToClose(isSubmitClicked, isCoinPopUp));
}

void IncentivePopUp::Close(Callback isClicked) {
  StartRoutine(StartToClose(std::move(isClicked), false));
}

// The callback is taken by value because the routine outlives the call that started it. It
// receives true in every case, including Cancel.
Routine IncentivePopUp::StartToClose(Callback isClicked, bool isCoinPopUp) {
  if (panel) StartRoutine(Actions::FadeTo(*panel, 0.0f, kFadeDuration));
  Ref<GameObject> box = isCoinPopUp ? coinPopUpBox : popUpBox;
  if (box) co_await Actions::ZoomTo(*box, kOvershootScale, kZoomDuration);
  if (box) co_await Actions::ZoomTo(*box, kHiddenScale, kZoomDuration);
  // Hidden and marked closed before the callback runs; the other way round, a pop-up opened by the
  // callback would be switched off again.
  Shown(false);
  isOpen = false;
  if (isClicked) isClicked(true);
  // Comes after the callback, which can therefore still use the character.
  if (showedCharacter) Destroy(*showedCharacter);
}

void IncentivePopUp::ActiveCharacterHolder() {
  if (characterHolder) characterHolder->SetActive(true);
  if (detailsText) detailsText->gameObject().SetActive(false);
}
