// The three upgrade pop-ups in scene 0, played the way a player plays them: walk into the spot or
// tap the shaft's board, then tap the buttons the simulator's report lists. Each purchase charges
// the browsed level's price only and shows at once in the mine: more and faster workers, a
// stronger axe and a larger bag on the miner (after a restart too), a larger lift once the
// camera has shown it going in.
#include "tests/e2e/mine_fixture.h"

#include "app/sim/report.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/tool_view.h"
#include "mine/virtual_joystick.h"
#include "mine/worker_player_view.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "ui/modal_layers.h"
#include "ui/pop_up.h"
#include "upgrades/camera_controller.h"
#include "upgrades/lift_upgrade_pop_up_view.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/worker_upgrade_pop_up.h"

namespace L = content::layout;
namespace tuning = content::tuning;

namespace e2e {

namespace {
int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
int ItemPrice(const std::vector<tuning::ItemLevel>& levels, int level) {
  return levels.at(static_cast<size_t>(level - 1)).price;
}
Cam::CameraController& Rig() { return *mine::Locator()->cameraController; }
}  // namespace

class Upgrades : public MineFixture {
 protected:
  sim::Report Report() { return sim::Collect(*session); }
  std::string PopUpInFront() { return Report().popup; }
  // Taps the listed button with this object name; false when none is listed.
  bool Tap(const std::string& name, double settle = 0.45) {
    const sim::Report r = Report();
    for (const sim::ScreenButton& b : r.buttons) {
      if (b.name != name) continue;
      input.Tap(b.center.x, b.center.y);
      Run(settle);
      return true;
    }
    ADD_FAILURE() << "no button " << name << " on the screen (pop-up '" << r.popup << "')";
    return false;
  }
  // Closes the "upgraded" confirmation with its button.
  void Confirm(const std::string& details) {
    ASSERT_EQ(PopUpInFront(), PopUp::kLayerName);
    EXPECT_EQ(PopUp::Instance->detailsTextValue->text(), details);
    const sim::Report r = Report();
    const sim::ScreenButton* ok = sim::FindButton(r.buttons, "Ok");
    ASSERT_TRUE(ok);
    input.Tap(ok->center.x, ok->center.y);
    Run(0.6);
  }
  // Walks toward world x until a pop-up comes up (the spot's trigger opens it on the way).
  bool WalkIntoPopUp(float x) {
    bool up = Until([&] { return !PopUpInFront().empty(); }, 10.0,
                    [&] { input.Stick(Pos().x < x ? -1.0f : 1.0f, 0.0f); });
    input.Release();
    Run(0.4);
    return up;
  }
  // Whether the joystick's ring shows on the screen.
  static bool RingShown() {
    eng::GameObject* hud = eng::Engine::Get().scene().Find("HUD");
    eng::Transform* ring = hud ? hud->transform().Find("Joystick/Stick/Ring") : nullptr;
    return ring && ring->gameObject().activeInHierarchy();
  }
  // Whether a held stick moves the miner: a finger on the screen, or a held key, which no
  // pop-up's dimmer catches.
  bool MinerWalks() {
    const eng::Vec3 before = Pos();
    input.Stick(-1.0f, 0.0f);
    Run(0.5);
    input.Release();
    Run(0.1);
    const eng::Vec3 between = Pos();
    eng::Input::SetKey('a', true);
    Run(0.5);
    eng::Input::SetKey('a', false);
    Run(0.1);
    return std::abs(between.x - before.x) > 0.2f || std::abs(Pos().x - between.x) > 0.2f;
  }
};

TEST_F(Upgrades, WorkerLevelBoughtFromTheBoardSkippingALevel) {
  Start();
  Run(1.0);
  const auto& table = tuning::WorkerAbilities();
  ShaftView& shaft = Shaft(0);
  ASSERT_EQ(shaft.workerPlayerViews.size(), static_cast<size_t>(table[0].miners));

  ASSERT_TRUE(Tap("LevelPanel"));  // the shaft's WORKERS board
  ASSERT_EQ(PopUpInFront(), WorkerUpgradePopUp::kLayerName);
  EXPECT_FALSE(MinerWalks()) << "the miner walked under the worker pop-up";
  // Two levels ahead: the price on the button is that level's.
  ASSERT_TRUE(Tap("Next", 0.1));
  const sim::Report browsing = Report();
  const sim::ScreenButton* upgrade = sim::FindButton(browsing.buttons, "UPGRADE");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->labels.at(1), std::to_string(table[2].price));

  const int before = Balance();
  ASSERT_TRUE(Tap("Upgrade", 0.1));
  EXPECT_EQ(Balance(), before - table[2].price) << "only the browsed level is charged";
  EXPECT_EQ(eng::Prefs::GetInt(Keys::WorkerAbility(0)), 2);
  Run(0.1 * table[2].miners + 0.5);
  ASSERT_EQ(shaft.workerPlayerViews.size(), static_cast<size_t>(table[2].miners));
  for (const auto& w : shaft.workerPlayerViews) {
    ASSERT_TRUE(w);
    EXPECT_EQ(w->walkingSpeed, table[2].walkingSpeed) << "existing workers speed up too";
    EXPECT_EQ(w->playerView->bagView->capacity, static_cast<float>(table[2].capacity));
  }
  EXPECT_EQ(Report().workerLevels.at(0), 2);
  Confirm("Workers upgraded!");

  // The pop-up stays up, offering the level above the new one; closing it gives the miner back.
  ASSERT_EQ(PopUpInFront(), WorkerUpgradePopUp::kLayerName);
  EXPECT_EQ(mine::Upgrades()->workerUpgradePopUp->browseAbilityIndex, 3);
  ASSERT_TRUE(Tap("Close"));
  EXPECT_EQ(PopUpInFront(), "");
  EXPECT_TRUE(MinerWalks());
}

TEST_F(Upgrades, AxeAndBagDressTheMinerAndLastAcrossRestarts) {
  Start();
  Run(0.5);
  ASSERT_TRUE(WalkIntoPopUp(L::kAxeBagSpotX));
  ASSERT_EQ(PopUpInFront(), PlayerUpgradePopUpView::kLayerName);
  EXPECT_FALSE(MinerWalks()) << "the miner walked under the axe and bag pop-up";

  // The axe tab first: the next axe.
  int balance = Balance();
  ASSERT_TRUE(Tap("Upgrade", 0.1));
  EXPECT_EQ(Balance(), balance - ItemPrice(tuning::Axes(), 2));
  EXPECT_EQ(eng::Prefs::GetString(Keys::Axe), "Axe2");
  ASSERT_TRUE(Player().toolView);
  EXPECT_EQ(Player().toolView->gameObject().name(), "Axe2") << "the miner holds the new axe";
  EXPECT_EQ(Player().toolView->capacity, tuning::Axes()[1].capacity);
  Confirm("Axe upgraded!");

  // The bag tab, one level skipped.
  ASSERT_TRUE(Tap("BagTab", 0.4));
  ASSERT_TRUE(Tap("Next", 0.1));
  balance = Balance();
  ASSERT_TRUE(Tap("Upgrade", 0.1));
  EXPECT_EQ(Balance(), balance - ItemPrice(tuning::Bags(), 3));
  EXPECT_EQ(eng::Prefs::GetString(Keys::Bag), "Bag3");
  EXPECT_EQ(Bag().gameObject().name(), "Bag3");
  EXPECT_EQ(Bag().capacity, tuning::Bags()[2].capacity);
  Confirm("Bag upgraded!");
  const sim::Report r = Report();
  EXPECT_EQ(r.axe, "Axe2");
  EXPECT_EQ(r.bag, "Bag3");
  ASSERT_TRUE(Tap("Close"));

  // Down in the shaft every strike of the new axe puts its yield into the new bag.
  ASSERT_TRUE(ClimbDownTo(0));
  ASSERT_TRUE(
      Until([] { return Bag().currentValue > 0.0f; }, 10.0, [&] { input.Stick(1.0f, 0.0f); }));
  input.Release();
  EXPECT_EQ(Bag().currentValue, tuning::Axes()[1].capacity);

  // After a restart the miner is dressed the same way.
  Start();
  Frame();
  EXPECT_EQ(Player().toolView->gameObject().name(), "Axe2");
  EXPECT_EQ(Player().toolView->capacity, tuning::Axes()[1].capacity);
  EXPECT_EQ(Bag().gameObject().name(), "Bag3");
  EXPECT_EQ(Bag().capacity, tuning::Bags()[2].capacity);
}

// The surface's spots lie on the one line the miner walks: the way from the ladder to the
// unloading spot and back, overshooting it as a thumb does, passes no upgrade spot, and the way
// to either upgrade spot passes the other one's by.
TEST_F(Upgrades, TheLoopWalksIntoNoPopUpAndEachSpotOpensOnlyItsOwn) {
  struct Walk {
    const char* what;
    std::vector<float> stops;  // world x, walked to one after another from the ladder
    std::string opens;         // the only pop-up that may come up
  };
  const Walk walks[] = {
      {"selling and back, overshooting", {L::kUnloadX + 1.2f, L::kLadderX, L::kUnloadX}, ""},
      {"to the axe and bag", {L::kAxeBagSpotX}, PlayerUpgradePopUpView::kLayerName},
      {"to the lift's spot", {L::kLiftSpotX}, LiftUpgradePopUpView::kLayerName},
  };
  for (const Walk& walk : walks) {
    Start();
    Run(0.5);
    ASSERT_TRUE(WalkTo(L::kLadderX)) << walk.what;
    std::vector<std::string> seen;
    for (float x : walk.stops) {
      Until(
          [&] {
            const std::string up = PopUpInFront();
            if (!up.empty() && (seen.empty() || seen.back() != up)) seen.push_back(up);
            return !up.empty() || std::abs(Pos().x - x) < 0.15f;
          },
          10.0, [&] { input.Stick(Pos().x < x ? -1.0f : 1.0f, 0.0f); });
      input.Release();
      Run(0.3);
      if (!PopUpInFront().empty()) break;
    }
    const std::vector<std::string> want =
        walk.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{walk.opens};
    EXPECT_EQ(seen, want) << walk.what;
  }
}

// A controller player answers the upgrade pop-ups with the pad: B closes one, A buys what it
// shows.
TEST_F(Upgrades, APadClosesAndBuysInTheUpgradePopUps) {
  auto press = [&](int button) {
    eng::Input::SetPadButton(button, true);
    Run(0.1);
    eng::Input::SetPadButton(button, false);
    Run(0.4);
  };
  Start();
  Run(0.5);
  ASSERT_TRUE(WalkIntoPopUp(L::kLiftSpotX));
  ASSERT_EQ(PopUpInFront(), LiftUpgradePopUpView::kLayerName);
  press(eng::PadButton::East);
  EXPECT_EQ(PopUpInFront(), "") << "B did not close the lift pop-up";
  ASSERT_TRUE(WalkIntoPopUp(L::kAxeBagSpotX));
  ASSERT_EQ(PopUpInFront(), PlayerUpgradePopUpView::kLayerName);
  const int balance = Balance();
  press(eng::PadButton::South);
  EXPECT_EQ(Balance(), balance - ItemPrice(tuning::Axes(), 2)) << "A did not buy the axe";
  EXPECT_EQ(eng::Prefs::GetString(Keys::Axe), "Axe2");
}

TEST_F(Upgrades, LiftBoughtAndShownByTheCamera) {
  Start();
  Run(0.5);
  EXPECT_FALSE(RingShown()) << "the joystick's ring under the menu";
  ASSERT_TRUE(WalkIntoPopUp(L::kLiftSpotX));
  ASSERT_EQ(PopUpInFront(), LiftUpgradePopUpView::kLayerName);
  EXPECT_FALSE(MinerWalks()) << "the miner walked under the lift pop-up";
  EXPECT_FALSE(RingShown()) << "the joystick's ring under the lift pop-up";
  const float capacity = Lift().capacity;
  const eng::Vec3 home = Rig().mainCamParent->transform().position();

  ASSERT_TRUE(Tap("Next", 0.1));  // lift 3, lift 2 skipped
  const int balance = Balance();
  ASSERT_TRUE(Tap("Upgrade", 0.1));
  EXPECT_EQ(Balance(), balance - ItemPrice(tuning::Lifts(), 3));
  EXPECT_EQ(eng::Prefs::GetString(Keys::Lift), "Lift3");
  EXPECT_EQ(PopUpInFront(), "") << "the pop-up closes for the demonstration";
  EXPECT_TRUE(Rig().isShowingLiftDemonstration);
  // The camera is at the lift, which still carries its old capacity until the swap.
  Run(0.6);
  const eng::Vec3 watch = Rig().liftUpgradeDemonstrationPoint->transform().position();
  EXPECT_LT(glm::length(Rig().mainCamParent->transform().position() - watch), 0.01f);
  EXPECT_EQ(Lift().capacity, capacity);
  EXPECT_FALSE(MinerWalks()) << "the miner walked during the demonstration";
  EXPECT_FALSE(RingShown()) << "the joystick's ring during the demonstration";

  ASSERT_TRUE(Until([] { return !Rig().isShowingLiftDemonstration; }, 5.0));
  EXPECT_EQ(Lift().capacity, tuning::Lifts()[2].capacity);
  EXPECT_LT(glm::length(Rig().mainCamParent->transform().position() - home), 0.05f);
  EXPECT_TRUE(MinerWalks());
  EXPECT_TRUE(RingShown()) << "no joystick ring where the player steers";

  Start();
  Frame();
  EXPECT_EQ(Lift().capacity, tuning::Lifts()[2].capacity) << "the bought lift after a restart";
}

}  // namespace e2e
