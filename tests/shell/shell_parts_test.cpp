// The shell's parts in scene 0, one behaviour at a time: the page manager's handshake, the
// navigator's loads, the score, the shop's shortage answer, the video countdown and the buttons
// that refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "content/register.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/game_controller.h"
#include "core/global_data.h"
#include "core/level_controller.h"
#include "core/store_manager.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/analytics_sdk.h"
#include "platform/app.h"
#include "platform/social_sdk.h"
#include "platform/ui.h"
#include "services/item_info.h"
#include "services/purchase_manager.h"
#include "tests/support/game_scope.h"
#include "ui/navigation.h"
#include "ui/page_manager.h"
#include "ui/score_manager.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_game_over.h"
#include "ui/ui_menu.h"
#include "ui/ui_purchase.h"
#include "ui/ui_video_offer.h"

using namespace eng;

namespace {

// Runs against the real scene 0 with recording backends in place of the analytics and social SDKs.
// The tests reach the scene's objects through their static instances, which are usable only after
// SetUp has loaded the scene.
class ShellParts : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    // The backends go in before the scene loads, because its services start using them during the
    // load and the frames after it.
    AnalyticsSdk::Install(&events);
    SocialSdk::Install(&social);  // initialised by the scene's analytics service
    content::RegisterAll();
    runner.engine().LoadSceneNow(0);
    runner.Run(0.2);
  }
  // The SDKs were given plain pointers to events and social, which die with the fixture, so they
  // are taken out here while both still exist.
  void TearDown() override {
    AnalyticsSdk::Install(nullptr);
    SocialSdk::Install(nullptr);
  }

  UIController& Screens() { return *Controller::self->uiController; }
  // Analytics events and social app events of that name.
  int Sent(const std::string& name) const {
    // Both lists are added up, so a name sent once to each SDK gives 2. A test that expects 1
    // therefore also checks that only one of them received it.
    int n = 0;
    for (const auto& e : events.sent()) n += e.name == name;
    for (const auto& e : social.events()) n += e.name == name;
    return n;
  }

  MemoryPrefs store;
  gstest::GameScope scope{store};
  MemoryAnalyticsSdk events;
  MemorySocialSdk social;
  GameRunner runner{1, 1.0f / 60.0f};
};

// A page that answers the hide handshake only when told to.
struct SlowPage : Component {
  // Empty until the hide message arrives. The test runs it by hand to let the page change go on.
  MessageCallback pending;
  // Messages with other names are ignored. The hide message must carry a MessageCallback, since
  // std::get throws for any other alternative.
  void OnMessage(std::string_view name, const MessageArg& arg) override {
    if (name == "OnUIDisabling") pending = std::get<MessageCallback>(arg);
  }
};

TEST_F(ShellParts, APageChangeWaitsForTheOutgoingPageAndRefusesAnotherMeanwhile) {
  UI& pages = *UI::Instance;
  // A page of its own in place of the menu (which answers at once) keeps the handshake open.
  GameObject& page = CreateUIObject("SlowPage", &pages.UICanvas->transform()).gameObject();
  SlowPage& slow = page.AddComponent<SlowPage>();
  pages.currentActivePage = &page;
  pages.Show(pages.purchasePrefab, true, true);
  runner.Run(0.5);  // faded in, waiting for the page
  EXPECT_TRUE(pages.isLoading);
  EXPECT_EQ(pages.currentPageName(), "SlowPage");
  // The first change is still waiting for its answer, so this call must be dropped and not queued;
  // the count of shop pages below would otherwise reach 2.
  pages.Show(pages.purchasePrefab, true, true);  // refused
  ASSERT_TRUE(slow.pending);
  slow.pending(true);
  runner.Run(0.5);
  EXPECT_FALSE(pages.isLoading);
  EXPECT_EQ(pages.currentPageName(), "PurchasePage");
  EXPECT_EQ(runner.engine().scene().Find("SlowPage"), nullptr) << "destroyed when asked";
  int shops = 0;
  // Passing true includes inactive children, so a second page that was made but hidden would be
  // counted too.
  for (GameObject* r : runner.engine().scene().roots())
    for (UIPurchase* p : r->GetComponentsInChildren<UIPurchase>(true)) shops += p != nullptr;
  EXPECT_EQ(shops, 1) << "the refused Show made no second page";
  EXPECT_FALSE(pages.iLoadingPanel->gameObject().activeSelf()) << "the panel faded out";
}

TEST_F(ShellParts, LoadingWithoutTheFadeIsImmediateAndLeavesTheOverlayAlone) {
  Navigation& nav = *Navigation::Instance;
  std::vector<int> loaded;
  // Subscribed after SetUp has loaded the scene, so that first load is not in the list.
  Connection c = SceneManager::sceneLoaded().Subscribe([&](int i) { loaded.push_back(i); });
  nav.LoadScene(0, false, 0.0f);
  EXPECT_FALSE(nav.canvas->gameObject().activeSelf());
  runner.Step();
  EXPECT_EQ(loaded, std::vector<int>{0});
  // The load itself is done but the navigator is still busy, so this request is lost: a second
  // later the list still holds one entry.
  nav.LoadScene(0, false, 0.0f);  // still counts as loading until the short fade-out ends
  runner.Run(1.0);
  EXPECT_EQ(loaded, std::vector<int>{0});
  EXPECT_FALSE(nav.isLoading());
  EXPECT_EQ(Navigation::Instance.get(), &nav) << "one navigator across loads";
  // With the fade: 0.6 s in, the load, 0.6 s out.
  nav.LoadScene(0, true, 0.0f);
  // At 0.5 s the 0.6 s fade-in is still running, so nothing has loaded. At 0.7 s the load has
  // happened, and at 1.4 s both fades, 1.2 s together, are over.
  runner.Run(0.5);
  EXPECT_TRUE(loaded.size() == 1 && nav.canvas->gameObject().activeSelf());
  runner.Run(0.2);
  EXPECT_EQ(loaded.size(), 2u);
  runner.Run(0.7);
  EXPECT_FALSE(nav.canvas->gameObject().activeSelf());
  EXPECT_FALSE(nav.isLoading());
}

TEST_F(ShellParts, ScoreStepsAndBestScoreRules) {
  ScoreManager::IncreaseScore(1);
  EXPECT_EQ(ScoreManager::score, 0) << "no play screen yet";
  UIButton::Play();
  runner.Step();
  // The arguments add up to 51 but the score becomes 20, so the argument is not simply added as
  // points.
  for (int s : {1, 50}) ScoreManager::IncreaseScore(s);
  EXPECT_EQ(ScoreManager::score, 20);
  struct Case {
    int best, score;
    bool stored, called;
  };
  // Only a strictly higher score is stored and calls back: 30 against 30 changes nothing, 40
  // against 30 does both, and 0 against an empty best of 0 is no record.
  for (const Case& c : {Case{30, 30, false, false}, Case{30, 40, true, true},
                        Case{0, 10, true, true}, Case{0, 0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.best) + " " + std::to_string(c.score));
    Prefs::SetInt(Keys::best_score_key, c.best);
    ScoreManager::score = c.score;
    int calls = 0;
    ScoreManager::SetBestScore([&](bool) { ++calls; });
    EXPECT_EQ(ScoreManager::GetBestScore(), c.stored ? c.score : c.best);
    EXPECT_EQ(calls, c.called ? 1 : 0);
  }
  // The game-over screen shows both numbers, each twice.
  ScoreManager::score = 40;
  Prefs::SetInt(Keys::best_score_key, 40);
  // The game-over objects are read only after the next step, which gives their screen a frame to
  // fill its labels.
  Controller::self->gameController->DoGameOver(false, false);
  runner.Step();
  UIGameOverScore& labels = *UIGameOverScore::Instance;
  EXPECT_EQ(labels.bestScoreText->text(), "BEST 40");
  EXPECT_EQ(labels.bestScoreText2->text(), "BEST 40");
  EXPECT_EQ(labels.currentScoreText->text(), "40");
  // A lost game shows only the fail label and button.
  UIGameOver& over = *UIGameOver::Instance;
  EXPECT_TRUE(over.failLabel->activeSelf() && over.failButton->activeSelf());
  EXPECT_FALSE(over.winLabel->activeSelf() || over.winButton->activeSelf() ||
               over.unlockScreenUI->activeSelf());
}

TEST_F(ShellParts, PlayStartsOnce) {
  AudioSource& click = *SoundManager::Instance->button;
  UIButton::Play();
  EXPECT_TRUE(click.isPlaying());
  // Silences the first click, so that isPlaying afterwards can only tell about the second press.
  click.Stop();
  UIButton::Play();
  EXPECT_FALSE(click.isPlaying()) << "the second press makes no sound";
  runner.Step();
  // Two presses were made before this frame, yet the level start is reported once.
  EXPECT_EQ(Sent("level_start"), 1);
  EXPECT_TRUE(GlobalData::isInGamePlay);
  EXPECT_FALSE(Screens().menu->activeSelf());
  EXPECT_TRUE(Screens().gamePlay->activeSelf());
}

TEST_F(ShellParts, RateHidesItsButtonBeforeTheStorePageOpens) {
  // The list of opened addresses is static and may hold entries from earlier tests, which would
  // upset the count of 1 below.
  Application::ClearOpenedURLs();
  UIMenu& menu = *UIMenu::Instance;
  ASSERT_TRUE(menu.rateButton->activeSelf());
  UIButton::Rate();
  EXPECT_FALSE(menu.rateButton->activeSelf());
  EXPECT_EQ(Application::openedURLs().size(), 1u);
  EXPECT_EQ(Sent("rate_clicked"), 1);
  menu.UpdateLevelUI();
  EXPECT_FALSE(menu.rateButton->activeSelf()) << "rated stays rated";
  // The label follows the stored level only when UpdateLevelUI runs, hence the call after the
  // write.
  Prefs::SetInt(Keys::Level, 7);
  menu.UpdateLevelUI();
  EXPECT_EQ(menu.currentLevel->text(), "Level 7");
}

TEST_F(ShellParts, ShortOfCoinsTheShopShakesItsCounterFromWhereItIs) {
  UIButton::Play();
  runner.Step();
  UIButton::Purchase();
  // Gives the page change time to finish, because the shop's instance is read right after it.
  runner.Run(1.0);
  UIPurchase& shop = *UIPurchase::Instance;
  // Ten coins are fewer than the helmet costs, so the purchase must be refused and the counter
  // shaken.
  Prefs::SetInt(Keys::VIRTUAL_CURRENCY, 10);
  GameObject* card = runner.engine().scene().Find("helmet5");
  ASSERT_TRUE(card);
  ItemInfo& info = *card->GetComponent<ItemInfo>();
  info.BuyCharacter(info);
  EXPECT_FALSE(StoreManager::IsPurchased("helmet5"));
  runner.Run(0.15);
  const float midShake = shop.coinRoot->transform().localPosition().x;
  EXPECT_NE(midShake, 0.0f);
  // The counter is off its rest position at this moment. If the new shake took that as its centre,
  // it would swing wider than kShake or come to rest away from 0, which the two checks after the
  // loop would catch.
  info.BuyCharacter(info);  // a second shortage restarts the shake
  float widest = 0.0f;
  // Thirty frames at 60 a second are half a second, enough for the restarted shake to end.
  for (int i = 0; i < 30; ++i) {
    runner.Step();
    widest = std::max(widest, std::abs(shop.coinRoot->transform().localPosition().x));
  }
  EXPECT_LE(widest, UIPurchase::kShake + 0.01f);
  EXPECT_FLOAT_EQ(shop.coinRoot->transform().localPosition().x, 0.0f);
  EXPECT_EQ(Sent("purchase_scene"), 1);
}

TEST_F(ShellParts, TheVideoCountdownOffersSkipLateAndEndsOnce) {
  UIVideoOffer* made = nullptr;
  // The component and its skip button are made in the same scope, so the offer is complete before
  // the first frame runs.
  BuildScope([&] {
    GameObject& o = CreateObject("Offer");
    made = &o.AddComponent<UIVideoOffer>();
    made->skipButton = &CreateObject("Skip", &o.transform());
  });
  UIVideoOffer& offer = *made;
  GameObject& o = offer.gameObject();
  GameObject& skip = *offer.skipButton;
  int closed = 0, started = 0;
  Connection a = offer.onClosed.Subscribe([&] { ++closed; });
  Connection b = offer.onVideoStarted.Subscribe([&] { ++started; });
  runner.Step();
  EXPECT_FALSE(skip.activeSelf());
  runner.Run(3.0);
  EXPECT_FALSE(skip.activeSelf());
  runner.Run(0.4);
  EXPECT_TRUE(skip.activeSelf()) << "the skip comes once the bar is below 0.6";
  // After 3.0 + 0.4 + 5.0 = 8.4 s the countdown has run out and closed the offer once. The extra
  // second below shows that it does not close again.
  runner.Run(5.0);
  EXPECT_EQ(closed, 1);
  runner.Run(1.0);
  EXPECT_EQ(closed, 1);
  // Shown again: a fresh countdown; watching stops the bar where it is.
  o.SetActive(false);
  o.SetActive(true);
  runner.Run(1.0);
  // Taken after a second of the new countdown. If Click did not stop the bar, the 2 s that follow
  // would lower it.
  const float left = offer.remaining();
  offer.Click();
  runner.Run(2.0);
  EXPECT_FLOAT_EQ(offer.remaining(), left);
  EXPECT_EQ(started, 1);
  // Still the one close from the first countdown: watching the video does not count as closing.
  EXPECT_EQ(closed, 1);
}

}  // namespace
