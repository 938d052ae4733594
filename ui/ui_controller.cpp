#include "ui/ui_controller.h"

namespace {
void SetShown(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void UIController::HideMenu() {
  SetShown(menu, false);
  SetShown(gamePlay, true);
}

void UIController::ShowGameOver() {
  SetShown(gamePlay, false);
  SetShown(gameOver, true);
}

void UIController::ShowCrossHair(bool show, float, eng::GameObject*) { SetShown(crossHair, show); }

void UIController::LoadScene(int index) { eng::SceneManager::LoadScene(index); }
