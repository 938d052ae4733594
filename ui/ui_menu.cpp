/*
 * Fills the menu at the start and takes part in the handover to play. OnUIDisabling either answers
 * its callback at once or keeps it and triggers the exit animation; the "OnExit" message then sets
 * the in-play flag and runs the kept callback. The remaining methods switch the panels or set
 * animation triggers, and do nothing where the scene object is missing.
 */
#include "ui/ui_menu.h"

#include <string>

#include "audio/sound_manager.h"
#include "audio/ui_sound.h"
#include "core/global_data.h"
#include "core/level_controller.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "services/rate_service.h"
#include "ui/navigation.h"
#include "upgrades/level_status_view.h"

using namespace eng;

void UIMenu::Start() {
  // Fetched before anything else, since Trigger does nothing while there is no animator.
  anim = GetComponent<Animator>();
  UISound::UpdateSoundIcon(SoundManager::isSound);
  UpdateLevelUI();
  AdService::ShowBanner();
}

void UIMenu::OnMessage(std::string_view name, const MessageArg& arg) {
  if (name == "OnUIDisabling") {
    const auto* cb = std::get_if<MessageCallback>(&arg);
    OnUIDisabling(cb ? *cb : MessageCallback());
  } else if (name == "OnExit") {
    OnExit();
  }
}

void UIMenu::UpdateLevelUI() {
  const int level = LevelController::GetCurrentLevelIndex();
  if (currentLevel) currentLevel->SetText("Level " + std::to_string(level));
  if (LevelStatusView* status = levelStatusView.get()) {
    status->currentLevelIndex = level;
    status->Init();
  }
  // Decided again on each UpdateLevelUI call, so the button goes once a rating is on record and
  // comes back only if that record does.
  if (RateService::IsAlreadyRated())
    HideRateButton();
  else
    ShowRateButton();
}

void UIMenu::ShowRateButton() {
  if (rateButton) rateButton->SetActive(true);
}

void UIMenu::HideRateButton() {
  if (rateButton) rateButton->SetActive(false);
}

void UIMenu::OpenSettingsButton() {
  if (settingsMoreButton) settingsMoreButton->SetActive(!settingsMoreButton->activeSelf());
}

void UIMenu::CloseSettingsButton() {
  if (settingsMoreButton) settingsMoreButton->SetActive(false);
}

void UIMenu::OpenShop() {
  if (shopRectTransform) shopRectTransform->gameObject().SetActive(true);
}

void UIMenu::CloseShop() {
  if (shopRectTransform) shopRectTransform->gameObject().SetActive(false);
}

void UIMenu::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void UIMenu::ShowHome() { Trigger("Home"); }
void UIMenu::HideHome() { Trigger("HideHomeSection"); }

void UIMenu::Back() {
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(0, true, 0.0f);
}

void UIMenu::OnUIDisabling(const MessageCallback& finished) {
  // The answer waits for the animation only when isReviveTaken is false and isToMove is true. The
  // early return matters there: without it the callback would run now and again from OnExit.
  if (!GlobalData::isReviveTaken) {
    isFinished = finished;
    if (GlobalData::isToMove) {
      Trigger("exit");
      return;
    }
  }
  if (finished) finished(true);
}

void UIMenu::OnExit() {
  // Set before the callback, so that whatever the callback runs already finds the game in play.
  GlobalData::isInGamePlay = true;
  if (isFinished) isFinished(true);
}
