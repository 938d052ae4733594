/*
 * Runs scene loads one at a time and decides what the back key does. The flag loading_ is the
 * gate: it is set when a load begins, and both LoadScene and Back return early until
 * EndLoadingScene clears it. The sceneLoaded subscription made in Awake starts that last fade when
 * autoHideLoadingPanel is on; otherwise a caller has to use EndLoad. Back tries its cases in a
 * fixed order and stops at the first that applies.
 */
#include "ui/navigation.h"

#include "core/controller.h"
#include "core/game_controller.h"
#include "core/global_data.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "services/incentive_pop_up.h"
#include "toolkit/actions.h"
#include "ui/modal_layers.h"
#include "ui/page_manager.h"
#include "ui/pop_up.h"

using namespace eng;

void Navigation::Awake() {
  if (Instance) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(transform().root().gameObject());
  ShowCanvas(false);
  // The callback holds a Ref instead of a bare this, so it does nothing once the navigator is
  // gone.
  Ref<Navigation> self(this);
  loaded_ = SceneManager::sceneLoaded().Subscribe([self](int) {
    if (self && self->autoHideLoadingPanel && self->loading_) self->EndLoad();
  });
}

void Navigation::OnDestroy() { loaded_.Disconnect(); }

void Navigation::Update() {
  if (Input::GetKeyDown(Key::Escape)) Back();
}

void Navigation::SetAlpha(float a) {
  if (!panel) return;
  Color c = panel->GetColor();
  c.w = a;
  panel->SetColor(c);
}

void Navigation::ShowCanvas(bool on) {
  if (canvas) canvas->gameObject().SetActive(on);
}

void Navigation::LoadScene(int level, bool isToAnimate, float delay) {
  if (loading_) return;
  if (isToAnimate) {
    StartRoutine(StartLoadingScene(level, delay));
    return;
  }
  loading_ = true;
  SceneManager::LoadScene(level);
}

Routine Navigation::StartLoadingScene(int level, float delay) {
  loading_ = true;
  SetAlpha(0.0f);
  ShowCanvas(true);
  if (panel) co_await Actions::FadeTo(*panel, 1.0f, loadingTime);
  if (delay > 0.0f) co_await WaitSeconds{delay};
  SceneManager::LoadScene(level);
}

void Navigation::EndLoad() { StartRoutine(EndLoadingScene()); }

Routine Navigation::EndLoadingScene() {
  if (panel) co_await Actions::FadeTo(*panel, 0.0f, loadingTime);
  ShowCanvas(false);
  // Cleared last, so new loads and the back key stay refused until the fade-out is over.
  loading_ = false;
}

void Navigation::Back() {
  if (loading_) return;
  PopUp* popUp = PopUp::Instance.get();
  if (popUp && popUp->IsOpen()) {
    if (GlobalData::isInPause) {
      Controller* c = Controller::self.get();
      if (GameController* game = c ? c->gameController.get() : nullptr) game->DoRevive();
    }
    popUp->Close();
    return;
  }
  if (IncentivePopUp* incentive = IncentivePopUp::Instance.get();
      incentive && incentive->IsOpen()) {
    incentive->StartRoutine(incentive->StartToClose([](bool) {}, false));
    return;
  }
  // The other scenes (the workshop, the showcase) lead back to the mine.
  if (SceneManager::activeSceneIndex() != 0) {
    LoadScene(0, true, 0.0f);
    return;
  }
  UI* pages = UI::Instance.get();
  // Comparing names works because UI::Place gives each page it makes its prefab's name.
  if (pages && pages->purchasePrefab && pages->currentPageName() == pages->purchasePrefab.name()) {
    LoadScene(0, true, 0.0f);
    return;
  }
  if (GlobalData::isInGamePlay) return;
  // Another dialog in front (an upgrade, a gift panel) keeps its own buttons; the question waits.
  if (ModalLayers::AnyShown()) return;
  // As withoutAnimation is false, YES quits only after the closing zoom; the empty cancel callback
  // makes NO just close.
  if (popUp)
    popUp->Open("", kExitQuestion, "YES", "NO", false, [](bool) { Application::Quit(); }, {});
}
