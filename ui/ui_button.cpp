/*
 * Turns button presses into calls on the game, menu, navigation, shop, ad and social objects. The
 * handlers keep no state of their own: they look up the current instance at the moment of the
 * press and skip the step if there is none. Coin gifts go through CoinMessage, which pays and then
 * tells the player; the two video buttons hand over a callback and give their reward only when it
 * reports true.
 */
#include "ui/ui_button.h"

#include "audio/sound_manager.h"
#include "audio/ui_sound.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/game_controller.h"
#include "core/global_data.h"
#include "core/store_manager.h"
#include "platform/app.h"
#include "services/ad_service.h"
#include "services/analytics_service.h"
#include "services/incentive_pop_up.h"
#include "services/incentive_service.h"
#include "services/rate_service.h"
#include "services/social_service.h"
#include "ui/navigation.h"
#include "ui/page_manager.h"
#include "ui/ui_game_over.h"
#include "ui/ui_menu.h"
#include "ui/ui_purchase.h"

using namespace eng;

namespace {

// The coins are given first and do not depend on the pop-up: without one the player is still paid,
// just not told.
void CoinMessage(int amount) {
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, amount);
  if (IncentivePopUp* p = IncentivePopUp::Instance.get())
    p->Open("", std::to_string(amount) + " COINS!", "OK", false, [](bool) {});
}

// Null when either the controller or its game controller is absent, so callers test the result.
GameController* Game() {
  Controller* c = Controller::self.get();
  return c ? c->gameController.get() : nullptr;
}

void Load(int scene) {
  if (Navigation* nav = Navigation::Instance.get()) nav->LoadScene(scene, true, 0.0f);
}

}  // namespace

void UIButton::ClickSound() {
  SoundManager* s = SoundManager::Instance.get();
  SoundManager::PlaySound(s ? s->button.get() : nullptr);
}

void UIButton::Back() {
  if (Navigation* nav = Navigation::Instance.get()) nav->Back();
}

void UIButton::CloseSettingsButton() {
  if (UIMenu* menu = UIMenu::Instance.get()) menu->CloseSettingsButton();
}

void UIButton::Home() { Load(0); }

void UIButton::Play() {
  // Checked before the sound, so a press that is ignored during a run, after its end or over the
  // purchase page stays silent.
  if (GlobalData::isInGamePlay || GlobalData::isGameOver || UIPurchase::Instance) return;
  ClickSound();
  SoundManager::HapticLight();
  if (GameController* g = Game()) g->DoPlay();
}

void UIButton::Purchase() {
  // Set before the page is shown, so code that runs while it opens already finds the flag.
  GlobalData::isInPurchasePage = true;
  if (UI* pages = UI::Instance.get()) pages->Show(pages->purchasePrefab, true, true);
}

void UIButton::Revive() {
  if (GameController* g = Game()) g->DoRevive();
}

void UIButton::Replay() {
  if (GameController* g = Game()) g->DoReplay();
}

void UIButton::Settings() {
  if (UIMenu* menu = UIMenu::Instance.get()) menu->OpenSettingsButton();
  ClickSound();
}

void UIButton::ShowHome() {
  if (UIMenu* menu = UIMenu::Instance.get()) menu->ShowHome();
}

void UIButton::GoToStandScene() { Load(2); }

void UIButton::ToggleSound() {
  // The lambda captures nothing, so one static copy serves every press and does not depend on the
  // button's object.
  static const std::function<void(bool)> toggled = [](bool state) {
    ClickSound();  // heard only when sound has just come on
    UISound::UpdateSoundIcon(state);
  };
  if (SoundManager* s = SoundManager::Instance.get()) s->ToggleSound(toggled);
}

void UIButton::OpenShop() {
  ClickSound();
  if (UIMenu* menu = UIMenu::Instance.get()) menu->OpenShop();
}

void UIButton::CloseShop() {
  ClickSound();
  if (UIMenu* menu = UIMenu::Instance.get()) menu->CloseShop();
}

// Gives the coins without a message, unlike GiveCoin.
void UIButton::GiveTestCurrency() { StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, kTestCoins); }

void UIButton::GoToWorkShop() { Load(1); }

void UIButton::Achievements() {
  ClickSound();
  SocialService::ShowAchievement();
}

void UIButton::Leaderboard() {
  ClickSound();
  SocialService::ShowLeaderBoard();
}

void UIButton::Like() {
  AnalyticsService::Report("fb_like_clicked");
  ClickSound();
  Application::OpenURL(CONSTANT::SOCIAL_PAGE);
}

void UIButton::OpenFreeGiftPanel() { ClickSound(); }
void UIButton::OpenCharacterGiftPanel() { ClickSound(); }
void UIButton::PlayButtonSound() { ClickSound(); }

void UIButton::PurchasePopUp() {
  if (IncentivePopUp* p = IncentivePopUp::Instance.get()) p->OpenCoinPopUp();
}

void UIButton::Share() {
  AnalyticsService::Report("share_button_clicked");
  ClickSound();
  if (SocialService* s = SocialService::Instance.get()) s->Share(true);
}

void UIButton::Rate() {
  AnalyticsService::Report("rate_clicked");
  ClickSound();
  // The flag is set and the menu's button hidden on the press itself, before RateAction and
  // without waiting for an outcome.
  RateService::SetFlagToRate();
  if (UIMenu* menu = UIMenu::Instance.get()) menu->HideRateButton();
  RateService::RateAction();
}

void UIButton::Skip() {
  // Availability is reported on either path; without a video the press ends here and nothing is
  // revived.
  if (!AdService::IsVideoAvailable()) {
    AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "not_available");
    return;
  }
  AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "success");
  // The game is looked up when the ad reports back rather than at the press, because the scene may
  // have changed in between.
  static const AdService::RewardCallback revive = [](bool rewarded) {
    // An ad that ends without a reward leaves the game as it is.
    if (!rewarded) return;
    Controller* c = Controller::self.get();
    if (GameController* g = c ? c->gameController.get() : nullptr) g->DoRevive();
  };
  if (AdService* ads = AdService::Instance.get()) ads->ShowVideoAd(revive);
}

void UIButton::WatchAd() {
  ClickSound();
  // Captures nothing that could go stale: CoinMessage looks up the pop-up when the reward arrives.
  static const AdService::RewardCallback reward = [](bool rewarded) {
    if (rewarded) CoinMessage(kVideoCoins);
  };
  if (AdService* ads = AdService::Instance.get()) ads->ShowVideoAd(reward);
  // Sent at the press, whether or not an ad is shown or rewarded. The event name depends on
  // whether a game-over screen exists at that moment.
  AnalyticsService::Report(UIGameOver::Instance ? "coin_video_taken_from_gameover"
                                                : "coin_video_offered_from_purchase_page");
}

void UIButton::GiveCoin() { CoinMessage(kGiveCoins); }

void UIButton::FreeGift() {
  // A press before the gift is due ends here, so it neither pays nor moves the stored time.
  if (!IncentiveService::IsFreeGiftDue()) return;
  AnalyticsService::Report("free_gift_taken");
  CoinMessage(kFreeGiftCoins);
  IncentiveService::SaveCurrentTime(Keys::DAILY_OFFER_TIME);
  IncentiveService::SetFlagToFirstTimeOffer();
}

void UIButton::UnlockItem(bool /*isBall*/) { AnalyticsService::Report("character_unlocked"); }
