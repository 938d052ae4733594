/*
 * Puts static flags, counters and instance references back to their starting values, so that one
 * session or test does not see what the last one left. It clears references and values only and
 * destroys no object here. It has to run before the next scene's objects wake, since they register
 * themselves in the emptied slots.
 */
#include "core/game_statics.h"

#include "audio/sound_manager.h"
#include "audio/ui_sound.h"
#include "core/controller.h"
#include "core/global_data.h"
#include "core/store_manager.h"
#include "mine/shaft_view.h"
#include "services/ad_service.h"
#include "services/house_ad_card.h"
#include "services/incentive_pop_up.h"
#include "services/incentive_service.h"
#include "services/leaderboard_screen.h"
#include "services/purchase_manager.h"
#include "services/push_notification.h"
#include "services/rate_service.h"
#include "services/share_toast.h"
#include "services/social_service.h"
#include "services/time_stamp.h"
#include "services/ui_character_gift.h"
#include "services/ui_free_gift.h"
#include "toolkit/culling.h"
#include "toolkit/dont_destroy.h"
#include "toolkit/screen_anchor.h"
#include "toolkit/stay_on_screen.h"
#include "toolkit/time_manager.h"
#include "ui/loader_service.h"
#include "ui/modal_layers.h"
#include "ui/pop_up.h"
#include "ui/score_manager.h"
#include "upgrades/camera_controller.h"
#include "upgrades/popup_state.h"
#include "upgrades/ui_game_play_currency.h"

void ResetGameStatics() {
  // GameController::Awake clears only the first three of these; the others would carry over into
  // the next session.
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
  // The one flag here whose starting value is true.
  SoundManager::isSound = true;
  ScreenAnchor::topInset = 0.0f;
  ScreenAnchor::ForgetBottomBar();
  ScreenAnchor::view.reset();
  ShaftView::ForgetFollowers();
  StayOnScreen::ForgetAll();
  ForgetViewBand();
  // Controller::Awake takes this slot only when it is empty, so a Controller still alive from
  // before would keep the new one out.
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
  ModalLayers::Reset();
  LoaderService::Instance.reset();
  // Until another store wakes, Products() is empty and GetPrice gives 0.
  StoreManager::Instance.reset();
  PurchaseManager::Instance.reset();
  // Outside services.
  AdService::Instance.reset();
  // Resetting an instance reference leaves the class's static numbers as they were, so each needs
  // its own line.
  AdService::timeCounterForInterstitial = 0.0f;
  IncentiveService::Instance.reset();
  IncentivePopUp::Instance.reset();
  UIFreeGift::Instance.reset();
  UICharacterGift::Instance.reset();
  RateService::Instance.reset();
  RateService::RATE_SHOW_COUNT = 0;
  SocialService::Instance.reset();
  PushNotification::Reset();
  ScoreManager::Instance.reset();
  ScoreManager::score = 0;
  HouseAdCard::Instance.reset();
  LeaderboardScreen::Instance.reset();
  ShareToast::Instance.reset();
  TimeStamp::clock = nullptr;
}
