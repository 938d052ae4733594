#include "core/game_statics.h"

#include "audio/sound_manager.h"
#include "audio/ui_sound.h"
#include "core/controller.h"
#include "core/global_data.h"
#include "core/store_manager.h"
#include "services/purchase_manager.h"
#include "toolkit/dont_destroy.h"
#include "toolkit/screen_anchor.h"
#include "toolkit/time_manager.h"
#include "ui/loader_service.h"
#include "ui/pop_up.h"
#include "upgrades/camera_controller.h"
#include "upgrades/popup_state.h"
#include "upgrades/ui_game_play_currency.h"

void ResetGameStatics() {
  GlobalData::isInPreGame = false;
  GlobalData::isInGamePlay = false;
  GlobalData::isGameOver = false;
  GlobalData::isInPause = false;
  GlobalData::isReviveTaken = false;
  GlobalData::isInPurchasePage = false;
  GlobalData::isToMove = false;
  PopUpState::workerUpgradeShown = false;
  PopUpState::playerUpgradeShown = false;
  PopUpState::liftUpgradeShown = false;
  SoundManager::isSound = true;
  ScreenAnchor::topInset = 0.0f;
  Controller::self.reset();
  SoundManager::Instance.reset();
  UISound::Instance.reset();
  DontDestroy::Instance.reset();
  TimeManager::Instance.reset();
  DiamondDemoView::Instance.reset();
  UIGamePlayCurrency::Instance.reset();
  UIGameplayGemsCurrency::Instance.reset();
  UIPurchasePageCurrency::Instance.reset();
  PopUp::Instance.reset();
  LoaderService::Instance.reset();
  StoreManager::Instance.reset();
  PurchaseManager::Instance.reset();
}
