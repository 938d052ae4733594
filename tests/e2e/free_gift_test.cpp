// The free gift as a player takes it in scene 0, across a restart of the program: tapping the
// gift button and the box credits 20 coins once; the same day, after a restart, the box stays
// shut; a day later it gives again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "content/register.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "core/game_statics.h"
#include "core/store_manager.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/local_services.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/incentive_service.h"
#include "services/time_stamp.h"
#include "services/ui_free_gift.h"
#include "ui/ui_button.h"

namespace fs = std::filesystem;

namespace {

class FreeGiftAcrossRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "gs-gift-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    eng::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    Stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A start of the program: its store and services on the data directory, scene 0, and the
  // clock at `now`.
  void Launch() {
    ResetGameStatics();
    std::string error;
    store_ = eng::SqlitePrefs::Open(dir_, &error);
    ASSERT_TRUE(store_) << error;
    eng::Prefs::Install(store_.get());
    services_ = std::make_unique<eng::LocalServices>(dir_);
    TimeStamp::clock = [this] { return now_; };
    runner_ = std::make_unique<eng::GameRunner>(1, 1.0f / 50.0f);
    content::RegisterAll();
    runner_->engine().LoadSceneNow(0);
    runner_->Run(0.5);
    UIButton::Play();  // the gift button is on the play screen
    runner_->Run(0.1);
  }
  void Stop() {
    runner_.reset();
    services_.reset();
    eng::Prefs::Install(nullptr);
    store_.reset();
    ResetGameStatics();
  }
  void Tap(const char* name) {
    eng::GameObject* o = runner_->engine().scene().Find(name);
    ASSERT_NE(o, nullptr) << name;
    eng::Canvas::ForceUpdateCanvases();
    eng::Transform* face = o->transform().Find("Face");
    const eng::Vec3 p = (face ? face : &o->transform())->position();
    eng::EventSystem::current()->PointerDown(-1, eng::Vec2(p.x, p.y));
    eng::EventSystem::current()->PointerUp(-1, eng::Vec2(p.x, p.y));
    runner_->Step();
  }
  // Opens the panel from the play screen, taps the box, waits for the opening, goes back.
  int TakeGift() {
    const int before = Coins();
    Tap("FreeGift");
    runner_->Run(0.5);
    Tap("Tap");
    runner_->Run(1.5);
    const int got = Coins() - before;
    if (UIFreeGift* panel = UIFreeGift::Instance.get()) {
      EXPECT_TRUE(got == 0 || panel->UIGiftValue->text() == "20");
      Tap("Back");
    }
    return got;
  }
  int Coins() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }

  fs::path dir_;
  std::time_t now_ = LocalDateTime{2024, 3, 7, 9, 5, 0}.ToTime();
  std::unique_ptr<eng::SqlitePrefs> store_;
  std::unique_ptr<eng::LocalServices> services_;
  std::unique_ptr<eng::GameRunner> runner_;
};

TEST_F(FreeGiftAcrossRestart, CreditedOncePerInterval) {
  Launch();
  EXPECT_EQ(TakeGift(), 20);
  EXPECT_EQ(TakeGift(), 0) << "the same session";
  const int kept = Coins();
  Stop();

  now_ += 6 * 3600;
  Launch();  // every start also credits the starting coins
  EXPECT_EQ(Coins(), kept + content::tuning::kStartingCoins) << "kept across the restart";
  EXPECT_EQ(TakeGift(), 0) << "restarted the same day";
  Stop();

  now_ += 18 * 3600;  // a day after the first gift
  Launch();
  EXPECT_EQ(TakeGift(), 20);
  EXPECT_EQ(eng::Prefs::GetString(Keys::DAILY_OFFER_TIME), "2024_3_8_9_5_0");
}

}  // namespace
