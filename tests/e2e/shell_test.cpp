// The interface shell played through the screen: taps on the buttons the report lists, the back
// key, drags on a carousel, and restarts on the same store.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/mine_fixture.h"

#include "app/sim/report.h"
#include "app/sim/sim_options.h"
#include "audio/sound_manager.h"
#include "audio/ui_sound.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "engine/prefs/sqlite_prefs.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "ui/navigation.h"
#include "ui/pop_up.h"
#include "ui/score_manager.h"
#include "ui/scroll_snap_layout_group.h"
#include "ui/ui_button.h"

namespace e2e {

namespace {

// The path the first load takes (the simulator's example script, written out here).
constexpr const char* kFirstLoad = R"(
0     stick -1 0
0.3   stick 0 -1
2.8   stick 1 0
10.5  stick -1 0
12.0  stick 1 0
12.2  stick 0 1
15.0  stick -1 0
18.0  release
)";

}  // namespace

class Shell : public MineFixture {
 protected:
  sim::Report Report() { return sim::Collect(*session); }
  std::string Screen() { return sim::ShownScreen(); }
  // Taps the button whose labels include `label`, as the report lists it; false when none is.
  bool Press(const std::string& label) {
    const sim::Report r = Report();
    const sim::ScreenButton* b = sim::FindButton(r.buttons, label);
    if (!b) return false;
    input.Tap(b->center.x, b->center.y);
    Frame();
    return true;
  }
  void Back() {
    input.Key(eng::Key::Escape);
    Frame();
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const sim::ScreenButton& b : Report().buttons)
      out.push_back(b.labels.empty() ? b.name : b.labels.front());
    return out;
  }
};

// A store on disk that a second engine opens again, as a restart of the program does.
class ShellRestart : public Shell {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/goldshaft-shell-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Reopen();
  }
  void TearDown() override {
    session.reset();
    scope_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Closes the store (the program ends) and opens it again with a fresh game.
  void Restart() {
    session.reset();
    Reopen();
    Start();
    Run(0.2);
  }
  void Reopen() {
    scope_.reset();
    store_.reset();
    std::string err;
    store_ = eng::SqlitePrefs::Open(dir_, &err);
    ASSERT_TRUE(store_) << err;
    scope_.emplace(*store_);
  }
  std::filesystem::path dir_;
  std::unique_ptr<eng::SqlitePrefs> store_;
  std::optional<eng::PrefStoreScope> scope_;
};

TEST_F(Shell, MenuPlayShopBackAndTheExitQuestion) {
  Start();
  Run(0.5);
  EXPECT_EQ(Screen(), "menu");
  ASSERT_TRUE(Press("PLAY"));
  Run(0.3);
  EXPECT_EQ(Screen(), "play");
  EXPECT_TRUE(Press("PLAY") == false) << "the play button went with the menu";
  Back();  // in play the back key does nothing
  Run(0.5);
  EXPECT_EQ(Screen(), "play");
  EXPECT_EQ(Report().popup, "");

  ASSERT_TRUE(Press("SHOP"));
  Run(0.6);
  EXPECT_EQ(Screen(), "shop");
  EXPECT_TRUE(Press("PLAY") == false);
  EXPECT_FALSE(Report().loading);

  // Back leaves the shop page: scene 0 again behind the fade, with its menu.
  Back();
  Run(0.3);
  EXPECT_TRUE(Report().loading);
  Run(1.2);
  EXPECT_FALSE(Report().loading);
  EXPECT_EQ(Screen(), "menu");

  // Back on the menu asks; NO closes the question and the game goes on.
  Back();
  Run(0.6);
  EXPECT_EQ(Report().popup, PopUp::kLayerName);
  EXPECT_EQ(PopUp::Instance->detailsTextValue->text(), Navigation::kExitQuestion);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"YES", "NO"}));
  ASSERT_TRUE(Press("NO"));
  Run(0.6);
  EXPECT_EQ(Report().popup, "");
  EXPECT_EQ(Screen(), "menu");
  EXPECT_FALSE(eng::Application::quitRequested());

  // Asked again, a second back closes the question instead of quitting.
  Back();
  Run(0.6);
  Back();
  Run(0.6);
  EXPECT_EQ(Report().popup, "");
  EXPECT_FALSE(eng::Application::quitRequested());
  // YES quits.
  Back();
  Run(0.6);
  ASSERT_TRUE(Press("YES"));
  Run(0.6);
  EXPECT_TRUE(eng::Application::quitRequested());
  eng::Application::CancelQuit();
}

TEST_F(Shell, ASecondSceneLoadDuringTheFadeIsRefused) {
  Start();
  Run(0.3);
  std::vector<int> loaded;
  eng::Connection c =
      eng::SceneManager::sceneLoaded().Subscribe([&](int index) { loaded.push_back(index); });
  ASSERT_TRUE(Press("SHOP"));  // the menu's shop panel
  Run(0.5);
  ASSERT_TRUE(Press("WORKSHOP"));
  Run(0.2);
  EXPECT_TRUE(Report().loading);
  // Another load while the overlay fades in: a second button, a replay, the back key.
  UIButton::GoToStandScene();
  UIButton::Replay();
  Back();
  Run(2.0);
  EXPECT_EQ(loaded, std::vector<int>{1});
  EXPECT_EQ(eng::SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(Screen(), "workshop");
  EXPECT_FALSE(Report().loading);

  // The workshop's way back, and the back key from the showcase.
  ASSERT_TRUE(Press("BACK"));
  Run(2.0);
  EXPECT_EQ(Screen(), "menu");
  ASSERT_TRUE(Press("SHOP"));
  Run(0.5);
  ASSERT_TRUE(Press("SHOWCASE"));
  Run(2.0);
  EXPECT_EQ(Screen(), "showcase");
  Back();
  Run(2.0);
  EXPECT_EQ(Screen(), "menu");
  EXPECT_EQ(loaded, (std::vector<int>{1, 0, 2, 0}));
}

TEST_F(Shell, ACarouselSnapsToTheNearestCardAfterADragAndReportsItOnce) {
  StoreManager::GiveProduct("helmet3", 1);  // owned, so centring it selects it
  Start();
  Run(0.3);
  ASSERT_TRUE(Press("PLAY"));
  Run(0.2);
  ASSERT_TRUE(Press("SHOP"));
  Run(0.8);
  ASSERT_EQ(Screen(), "shop");
  eng::GameObject* view = session->engine().scene().Find("Helmets");
  ASSERT_TRUE(view);
  ScrollSnapLayoutGroup& carousel = *view->GetComponent<ScrollSnapLayoutGroup>();
  ASSERT_TRUE(carousel.initialized());
  EXPECT_EQ(carousel.centredIndex(), 0);
  std::vector<std::string> selected;
  eng::Connection c =
      carousel.OnSelect.Subscribe([&](eng::GameObject& card) { selected.push_back(card.name()); });

  // A finger drags the row left by a little more than two cards and lets go between cards.
  eng::Canvas::ForceUpdateCanvases();
  const float scale = carousel.canvas()->appliedScaleFactor();
  const eng::Vec3 at = view->transform().position();
  eng::EventSystem& es = *eng::EventSystem::current();
  const eng::Vec2 from(at.x + 100.0f, at.y);
  const float drag = 2.3f * carousel.spacing * scale;
  es.PointerDown(-1, from);
  Frame();
  for (int i = 1; i <= 20; ++i) {
    es.PointerMove(-1, from - eng::Vec2(drag * static_cast<float>(i) / 20.0f, 0.0f));
    Frame();
  }
  EXPECT_TRUE(carousel.dragging());
  es.PointerUp(-1, from - eng::Vec2(drag, 0.0f));
  Run(1.0);
  EXPECT_FALSE(carousel.dragging());
  EXPECT_EQ(carousel.centredIndex(), 2);
  EXPECT_NEAR(carousel.scrollPanel->anchoredPosition().x, -2.0f * carousel.spacing, 1.0f)
      << "snapped onto the third card";
  // Each card the centre passed was reported as it was passed, the one it settled on once.
  EXPECT_EQ(selected, (std::vector<std::string>{"helmet2", "helmet3"}));
  EXPECT_EQ(eng::Prefs::GetString("Helmet"), "helmet3") << "an owned card centred is selected";

  // The wheel steps one card per notch; the card not owned is reported but not selected.
  es.PointerScroll(-1, from, eng::Vec2(0.0f, -1.0f));
  Run(1.0);
  EXPECT_EQ(carousel.centredIndex(), 3);
  EXPECT_EQ(selected.back(), "helmet4");
  EXPECT_EQ(eng::Prefs::GetString("Helmet"), "helmet3");
}

TEST_F(ShellRestart, TheSoundSwitchSurvivesARestart) {
  Start();
  Run(0.3);
  EXPECT_TRUE(Report().sound);
  ASSERT_TRUE(Press("SETTINGS"));
  Run(0.2);
  ASSERT_TRUE(Press("SOUND"));
  Run(0.2);
  EXPECT_FALSE(Report().sound);
  EXPECT_EQ(eng::Prefs::GetInt(Keys::isSound), 1);
  EXPECT_EQ(UISound::Instance->soundImage->sprite, eng::Sprites::Get("icon_sound_off"));

  Restart();
  EXPECT_FALSE(Report().sound);
  EXPECT_EQ(UISound::Instance->soundImage->sprite, eng::Sprites::Get("icon_sound_off"))
      << "the icon shows the stored switch";
  ASSERT_TRUE(Press("SETTINGS"));
  Run(0.2);
  ASSERT_TRUE(Press("SOUND"));
  Run(0.2);
  EXPECT_TRUE(Report().sound);
  Restart();
  EXPECT_TRUE(Report().sound);
}

TEST_F(ShellRestart, ASaleScoresAndTheBestScoreSurvivesARestart) {
  std::vector<sim::Command> commands;
  std::string error;
  ASSERT_TRUE(sim::ParseScript(kFirstLoad, commands, error)) << error;
  Start();
  input = sim::ScriptedInput(commands);  // timed from the scene's start
  const double start = session->seconds();
  // The first touch on the mine starts the game; the sale adds a step.
  ASSERT_TRUE(Until([] { return ScoreManager::score > 0; }, 30.0));
  EXPECT_LT(session->seconds() - start, 25.0);
  sim::Report r = Report();
  EXPECT_EQ(r.screen, "play");
  EXPECT_EQ(r.score, ScoreManager::kStep);
  EXPECT_EQ(r.bestScore, ScoreManager::kStep);
  EXPECT_EQ(UIGamePlayScore::Instance->currentScoreText->text(), "10");
  EXPECT_EQ(UIGamePlayScore::Instance->bestScoreText->text(), "10");

  Restart();
  r = Report();
  EXPECT_EQ(r.score, 0) << "the running score starts again with the program";
  EXPECT_EQ(r.bestScore, ScoreManager::kStep);
  ASSERT_TRUE(Press("PLAY"));
  Run(0.2);
  EXPECT_EQ(UIGamePlayScore::Instance->bestScoreText->text(), "10");
}

}  // namespace e2e
