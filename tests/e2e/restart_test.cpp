// A restart keeps what the store holds (coins, bought shafts, worker levels) and loses the gold
// lying in boxes and the lift: both a reload of scene 0 and a fresh engine on the same store.
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "tests/e2e/mine_fixture.h"

#include "content/tuning.h"
#include "core/constants.h"
#include "core/currency_controller.h"
#include "core/store_manager.h"
#include "engine/prefs/sqlite_prefs.h"
#include "platform/ui.h"
#include "upgrades/new_shaft_button_view.h"
#include "upgrades/ui_game_play_currency.h"

namespace e2e {

namespace {
int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
constexpr int kGrant = content::tuning::kStartingCoins;

float GoldInMine() {
  float g = Lift().currentValue;
  for (auto& s : Level().shaftViews)
    if (s && s->collectionBoxView) g += s->collectionBoxView->currentValue;
  return g;
}

// Screen fractions (from the top-left) of a screen UI object's centre (an overlay canvas's world
// coordinates are screen pixels).
eng::Vec2 TapPoint(eng::GameObject& o) {
  eng::Vec3 p = o.transform().position();
  return {p.x / static_cast<float>(eng::Screen::width()),
          1.0f - p.y / static_cast<float>(eng::Screen::height())};
}
}  // namespace

class Restart : public MineFixture {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/goldshaft-restart-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string err;
    store_ = eng::SqlitePrefs::Open(dir_, &err);
    ASSERT_TRUE(store_) << err;
    sqliteScope_.emplace(*store_);
  }
  void TearDown() override {
    session.reset();
    sqliteScope_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  // The state that must survive, and the gold that must not.
  void ExpectRestarted(int coins) {
    EXPECT_EQ(Balance(), coins);
    EXPECT_EQ(eng::Prefs::GetInt(Keys::shaftIndex), 1);
    ASSERT_EQ(Level().shaftViews.size(), 2u);
    EXPECT_EQ(GoldInMine(), 0.0f);
    EXPECT_EQ(mine::Currency()->totalGoldCollected, 0);
    EXPECT_TRUE(Lift().isInShaftPosition);
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::SqlitePrefs> store_;
  std::optional<eng::PrefStoreScope> sqliteScope_;  // after the base's store: put back first
};

TEST_F(Restart, KeepsCoinsAndShaftsLosesGoldInBoxesAndLift) {
  StoreManager::GiveProduct(Keys::VIRTUAL_CURRENCY, 1000);
  Start();
  // Buy shaft 1 by tapping the new-shaft button on the starting shaft, as a player would.
  ShaftView& first = Shaft(0);
  ASSERT_TRUE(first.newShaftButton && first.newShaftButton->activeInHierarchy());
  auto* button = first.newShaftButton->GetComponent<NewShaftButtonView>();
  ASSERT_TRUE(button && button->activeButton && button->activeButton->activeSelf());
  ASSERT_TRUE(ClimbDownTo(0));  // the camera frames the shaft, its board in view
  Run(1.0);
  const eng::Vec2 tap = TapPoint(*button->activeButton);
  input.Tap(tap.x, tap.y);
  Run(0.2);
  const int price = content::tuning::ShaftPrices()[1];
  ASSERT_EQ(eng::Prefs::GetInt(Keys::shaftIndex), 1)
      << "the tap at " << tap.x << ", " << tap.y << " did not buy the shaft";
  EXPECT_EQ(Balance(), 1000 + kGrant - price) << "the start credited the starting coins";
  EXPECT_EQ(UIGamePlayCurrency::Instance->currencyText->text(),
            CurrencyController::NumberFormat(Balance()))
      << "the counter follows the purchase";
  EXPECT_FALSE(first.newShaftButton->activeSelf());
  EXPECT_TRUE(Shaft(1).newShaftButton->activeSelf());
  EXPECT_NEAR(FloorY(1), FloorY(0) - ShaftPlacement::kSpacing, 1e-4f);

  // Let the workers put gold in the mine, then reload the scene.
  ASSERT_TRUE(Until([] { return GoldInMine() > 0.0f; }, 30.0));
  const int coins = Balance();
  eng::SceneManager::LoadScene(0);
  Frame();
  Run(0.1);
  ExpectRestarted(coins + kGrant);  // every start credits the starting coins again

  // A fresh engine on the same store: the same again, and the shafts fill up anew.
  Run(5.0);
  Start();
  Run(0.1);
  ExpectRestarted(coins + 2 * kGrant);
  Run(1.0);
  EXPECT_EQ(Shaft(1).workerPlayerViews.size(),
            static_cast<size_t>(content::tuning::WorkerAbilities().front().miners));
}

}  // namespace e2e
