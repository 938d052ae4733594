// The game-play coin counter, the menu's level badges and the coin burst of the selling point.
#include <gtest/gtest.h>

#include "engine/headless/game_runner.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "upgrades/coin_effect.h"
#include "upgrades/level_status_view.h"
#include "upgrades/screen_point_target.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;

namespace {

// UpdateCurrency is static and takes no counter, so it has to find one itself. With two alive the
// later one gets the text and the earlier label stays empty. 1500 is shortened to 1.5K.
TEST(HudEffectsTest, CoinCounterShowsTheShortFormOnTheNewestCounter) {
  GameRunner runner;
  UIGamePlayCurrency::UpdateCurrency(5);  // no counter yet: ignored
  Text* labels[2];
  for (Text*& label : labels) {
    GameObject& o = CreateUIObject("Coins").gameObject();
    label = &o.AddComponent<Text>();
    o.AddComponent<UIGamePlayCurrency>().currencyText = label;
  }
  UIGamePlayCurrency::UpdateCurrency(1500);
  EXPECT_EQ(labels[1]->text(), "1.5K");
  EXPECT_EQ(labels[0]->text(), "");
}

// The badges show one block of five levels, lit up to and including the current one. Level 13 lies
// in the block 11 to 15, so 11, 12 and 13 are lit. Level 0 keeps the first block with nothing lit.
TEST(HudEffectsTest, LevelBadgesShowTheBlockOfFiveHoldingTheCurrentLevel) {
  GameRunner runner;
  LevelStatusView& view = CreateObject("Levels").AddComponent<LevelStatusView>();
  std::vector<Text*> labels;
  for (int i = 0; i < 5; ++i) {
    GameObject& badge = CreateUIObject("Badge", &view.transform()).gameObject();
    // The number sits on a child of the badge, so its text can be checked for hidden badges too.
    labels.push_back(
        &CreateUIObject("Text (TMP)", &badge.transform()).gameObject().AddComponent<Text>());
    view.levels.emplace_back(&badge);
  }
  struct Case {
    int level, first, shown;
  };
  for (const Case& c :
       {Case{5, 1, 5}, Case{6, 6, 1}, Case{10, 6, 5}, Case{0, 1, 0}, Case{13, 11, 3}}) {
    SCOPED_TRACE(c.level);
    view.currentLevelIndex = c.level;
    // Init runs again on the same view, so it must also undo the case before: level 5 lights five
    // badges and level 6 has to put four of them out.
    view.Init();
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(labels[static_cast<size_t>(i)]->text(), std::to_string(c.first + i));
      shown += view.levels[static_cast<size_t>(i)]->activeSelf();
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(HudEffectsTest, TheCoinsTargetStaysBehindTheCounterAsTheCameraMoves) {
  GameRunner runner;
  Screen::SetSize(1080, 1920);
  GameObject& camObj = CreateObject("Main Camera");
  Camera& cam = camObj.AddComponent<Camera>();
  GameObject& hud = CreateUIObject("HUD").gameObject();
  hud.AddComponent<Canvas>();
  RectTransform& icon = CreateUIObject("Icon", &hud.transform());
  // Anchored to the top left corner with its centre 90 in and 90 down, which on a 1920 high screen
  // is x 90 and y 1830, counted from the bottom.
  icon.Set(Vec2(0, 1), Vec2(0, 1), Vec2(0.5f), Vec2(90, -90), Vec2(72, 72));
  ScreenPointTarget& target = CreateObject("CoinTarget").AddComponent<ScreenPointTarget>();
  target.uiElement = &icon;
  target.distance = 2.0f;
  for (Vec3 camPos : {Vec3(0, 0, -10), Vec3(4, -7, -12)}) {
    camObj.transform().SetPosition(camPos);
    // The target is placed during the frame, so the camera has to move before the step. The second
    // position shows that the target follows the camera and isn't placed only once.
    runner.Step();
    const Vec3 p = cam.WorldToScreenPoint(target.transform().position());
    EXPECT_NEAR(p.x, 90.0f, 0.5f);
    EXPECT_NEAR(p.y, 1920.0f - 90.0f, 0.5f);
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  }
}

TEST(HudEffectsTest, CoinBurstHidesItselfOnceEveryCoinHasArrived) {
  GameRunner runner;
  GameObject* effectObj = nullptr;
  Tovimark::CoinEffect* effect = nullptr;
  GameObject* coin = nullptr;
  BuildScope([&] {
    effectObj = &CreateObject("Coins");
    effect = &effectObj->AddComponent<Tovimark::CoinEffect>();
    effect->endPoint = &CreateObject("Counter");
    effect->endPoint->transform().SetPosition(Vec3(5, 5, 0));
    effect->localEndPoint = &CreateObject("End", &effectObj->transform());
    coin = &CreateObject("Coin", &effectObj->transform());
    effect->coins.emplace_back(coin);
    // Left inactive while it is wired, so that the subscription below is in place before
    // activation starts the burst.
    effectObj->SetActive(false);
  });
  int completions = 0;
  Connection c = effect->OnComplete.Subscribe([&] { ++completions; });
  effectObj->SetActive(true);
  // Checked with no frame in between: activation itself moves the local end point onto the
  // counter.
  EXPECT_NEAR(effect->localEndPoint->transform().position().x, 5.0f, 1e-5);
  runner.Run(2.5);  // mid-flight
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_TRUE(effectObj->activeSelf());
  // Together with the 2.5 s before this makes 7.5 s, past the longest flight of 7 s.
  runner.Run(5.0);  // at most 2 s out and 5 s in
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_NEAR(coin->transform().position().x, 5.0f, 1e-4);
  EXPECT_FALSE(effectObj->activeSelf());
  EXPECT_EQ(completions, 1);

  effect->coins.clear();  // nothing to fly: done in the first frame
  effectObj->SetActive(true);
  runner.Step();
  EXPECT_FALSE(effectObj->activeSelf());
  EXPECT_EQ(completions, 2);
}

}  // namespace
