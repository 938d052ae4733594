/*
 * Switches the scene's screen objects on and off and runs the cross-hair's fade. HideMenu and
 * ShowGameOver each switch off only the screen that comes before them, so ShowGameOver called with
 * the menu still up leaves the menu showing. An object the scene has not set is passed over.
 */
#include "ui/ui_controller.h"

#include "core/constants.h"
#include "core/store_manager.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;

namespace {
void SetShown(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void UIController::Start() {
  UIGamePlayCurrency::UpdateCurrency(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY));
}

void UIController::HideMenu() {
  SetShown(menu, false);
  SetShown(gamePlay, true);
}

void UIController::ShowGameOver() {
  SetShown(gamePlay, false);
  SetShown(gameOver, true);
}

void UIController::ShowCrossHair(bool toTrue, float wait, std::function<void()> shown) {
  Image* image = crossHair.get();
  if (!image) return;
  // Killed first, or a fade-out still running would complete later and switch off the image that
  // is now wanted.
  Tweens::Kill(*image);
  Ref<Image> ref(image);
  if (toTrue) {
    image->gameObject().SetActive(true);
    Tweens::Fade(*image, 1.0f, 0.1f).SetDelay(wait).OnComplete([shown = std::move(shown)] {
      if (shown) shown();
    });
    return;
  }
  // The object stays on until the fade-out ends; the image may be gone by then, so the reference
  // is tested again.
  Tweens::Fade(*image, 0.0f, 0.1f).OnComplete([ref] {
    if (ref) ref->gameObject().SetActive(false);
  });
}

void UIController::ShowDamageEffect() { SetShown(DamagePanel, true); }

void UIController::ToggleStopPlaying() {
  if (!playPanel) return;
  const bool wasOn = playPanel->activeSelf();
  playPanel->SetActive(!wasOn);
  // A panel that was on has just been hidden, so the caption now offers "Start Playing".
  if (preventPlayingText) preventPlayingText->SetText(wasOn ? "Start Playing" : "Prevent Playing");
}

void UIController::ShowColorPickerTutorial() {
  if (shownColorPickerTutorial) return;
  shownColorPickerTutorial = true;
  SetShown(colorPickerTutorial, true);
  SetShown(colorPickerBg, true);
}
