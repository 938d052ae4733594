#include "ui/ui_button.h"

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/game_controller.h"
#include "core/store_manager.h"
#include "platform/app.h"
#include "services/ad_service.h"
#include "services/analytics_service.h"
#include "services/incentive_pop_up.h"
#include "services/incentive_service.h"
#include "services/rate_service.h"
#include "services/social_service.h"
#include "ui/ui_controller.h"

using namespace eng;

namespace {

void CoinMessage(int amount) {
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, amount);
  if (IncentivePopUp* p = IncentivePopUp::Instance.get())
    p->Open("", std::to_string(amount) + " COINS!", "OK", false, [](bool) {});
}

// Whether the game-over screen is up (the coin video's report names where it was taken).
bool GameOverShown() {
  Controller* c = Controller::self.get();
  UIController* ui = c ? c->uiController.get() : nullptr;
  return ui && ui->gameOver && ui->gameOver->activeInHierarchy();
}

}  // namespace

void UIButton::ClickSound() {
  SoundManager* s = SoundManager::Instance.get();
  SoundManager::PlaySound(s ? s->button.get() : nullptr);
}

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
  RateService::SetFlagToRate();
  // The menu hides its rate button here once the screens exist (UIMenu::HideRateButton).
  RateService::RateAction();
}

void UIButton::Skip() {
  if (!AdService::IsVideoAvailable()) {
    AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "not_available");
    return;
  }
  AnalyticsService::VideoAdsAvailable("rewarded", "skip_level", "success");
  static const AdService::RewardCallback revive = [](bool rewarded) {
    if (!rewarded) return;
    Controller* c = Controller::self.get();
    if (GameController* g = c ? c->gameController.get() : nullptr) g->DoRevive();
  };
  if (AdService* ads = AdService::Instance.get()) ads->ShowVideoAd(revive);
}

void UIButton::WatchAd() {
  ClickSound();
  static const AdService::RewardCallback reward = [](bool rewarded) {
    if (rewarded) CoinMessage(kVideoCoins);
  };
  if (AdService* ads = AdService::Instance.get()) ads->ShowVideoAd(reward);
  AnalyticsService::Report(GameOverShown() ? "coin_video_taken_from_gameover"
                                           : "coin_video_offered_from_purchase_page");
}

void UIButton::GiveCoin() { CoinMessage(kGiveCoins); }

void UIButton::FreeGift() {
  if (!IncentiveService::IsFreeGiftDue()) return;
  AnalyticsService::Report("free_gift_taken");
  CoinMessage(kFreeGiftCoins);
  IncentiveService::SaveCurrentTime(Keys::DAILY_OFFER_TIME);
  IncentiveService::SetFlagToFirstTimeOffer();
}

void UIButton::UnlockItem(bool /*isBall*/) { AnalyticsService::Report("character_unlocked"); }
