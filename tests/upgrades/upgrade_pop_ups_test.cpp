// The upgrade pop-ups' browsing and buying rules on a small mine: the offered level stays between
// the one above the owned level and the top, gains are always against the owned level, a skip
// costs the browsed price only, a balance equal to the price buys, and the top level shows MAX
// with nothing to press. And the skin changer that dresses a rig from the store.
#include <gtest/gtest.h>

#include <string>

#include "core/store_manager.h"
#include "mine/player_controller.h"
#include "tests/mine/mine_fixture.h"
#include "tests/support/commit_log.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/skin_update_view.h"
#include "upgrades/worker_upgrade_pop_up.h"

using namespace eng;
using minetest::MineFixture;

namespace {

int Balance() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
// Writes the stored balance directly, past StoreManager, so an open pop-up has to be browsed
// before its buttons reflect the new amount.
void SetBalance(int coins) { Prefs::SetInt(Keys::VIRTUAL_CURRENCY, coins); }
// An unset reference counts as hidden and is never dereferenced.
bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
Text& Label(GameObject& parent, const char* name) {
  return CreateUIObject(name, &parent.transform()).gameObject().AddComponent<Text>();
}
GameObject& Part(GameObject& parent, const char* name) {
  return CreateObject(name, &parent.transform());
}

using Row = Ref<WorkerUpgradeOptionView> WorkerUpgradePopUp::*;
// The order here is the order of the values in the strings that Gains and Currents return: miners,
// walking speed, mining speed, capacity.
constexpr Row kRows[] = {&WorkerUpgradePopUp::miners, &WorkerUpgradePopUp::walkingSpeed,
                         &WorkerUpgradePopUp::miningSpeed, &WorkerUpgradePopUp::capacity};

// Runs the worker pop-up against a table of four levels. The row number is the level, and a row's
// price is what reaching that row costs. A test calls Build, which sets up the mine and the
// upgrade controller, and then BuildPopUp, which hangs the pop-up on that controller.
class WorkerPopUpTest : public MineFixture {
 protected:
  WorkerPopUpTest() {
    // miners, walkingSpeed, miningSpeed, capacity, price
    abilities = {{1, 2, 1, 10, 0}, {2, 2, 1, 10, 100}, {2, 3, 1, 15, 300}, {3, 3, 2, 20, 700}};
  }
  // The pop-up with plain labels and looks, hidden, on the fixture's upgrade controller.
  void BuildPopUp() {
    BuildScope([&] {
      GameObject& root = CreateObject("WorkerPopUp");
      popUp = &root.AddComponent<WorkerUpgradePopUp>();
      for (Row field : kRows) {
        auto& row = Part(root, "Row").AddComponent<WorkerUpgradeOptionView>();
        row.currentValueText = &Label(row.gameObject(), "Current");
        row.upgradeValueText = &Label(row.gameObject(), "Gain");
        popUp->*field = &row;
      }
      popUp->next = &Part(root, "Next");
      popUp->prev = &Part(root, "Prev");
      popUp->levelUpText = &Label(root, "LevelUp");
      popUp->enabledUpgradeButton = &Part(root, "Upgrade");
      popUp->disabledUpgradeButton = &Part(root, "UpgradeLocked");
      popUp->price1 = &Label(root, "Price1");
      popUp->price2 = &Label(root, "Price2");
      // Hidden before the scope ends, so the pop-up first appears through Open.
      root.SetActive(false);
      upgrades->workerUpgradePopUp = popUp;
    });
  }
  // Gains and current values shown in the four rows, in order.
  std::string Gains() const { return Column(&WorkerUpgradeOptionView::upgradeValueText); }
  std::string Currents() const { return Column(&WorkerUpgradeOptionView::currentValueText); }
  // Joins one label of each row with single spaces, such as "2 2 1 10". The argument is a pointer
  // to a member and picks which label of the row is read.
  std::string Column(Ref<Text> WorkerUpgradeOptionView::*text) const {
    std::string out;
    for (Row field : kRows)
      out += (out.empty() ? "" : " ") + ((popUp->*field).get()->*text)->text();
    return out;
  }
  // At the top there is nothing to buy, so both looks of the button go, not just the enabled one,
  // along with both arrows and the level-up line.
  void ExpectTop() {
    EXPECT_EQ(Gains(), "MAX MAX MAX MAX");
    EXPECT_FALSE(popUp->levelUpText->gameObject().activeSelf());
    EXPECT_FALSE(Shown(popUp->enabledUpgradeButton));
    EXPECT_FALSE(Shown(popUp->disabledUpgradeButton));
    EXPECT_FALSE(Shown(popUp->next));
    EXPECT_FALSE(Shown(popUp->prev));
  }
  WorkerUpgradePopUp* popUp = nullptr;
};

// With level 1 owned, browsing runs from 2 to 3. Gains are the browsed row minus the owned row.
// Level 2 gives 2-2, 3-2, 1-1 and 15-10, so +0 +1 +0 +5. Level 3 gives 3-2, 3-2, 2-1 and 20-10, so
// +1 +1 +1 +10.
TEST_F(WorkerPopUpTest, BrowsingStaysAboveTheOwnedLevelAndComparesWithIt) {
  Prefs::SetInt(Keys::WorkerAbility(0), 1);
  Build();
  BuildPopUp();
  SetBalance(1000);
  popUp->Open(*Shaft(0));
  EXPECT_TRUE(WorkerUpgradePopUp::IsShown());
  EXPECT_EQ(Currents(), "2 2 1 10");
  enum Press { None, Prev, Next };
  struct Step {
    Press press;
    int browse;
    const char* gains;
    bool next, prev;
    const char* price;
  };
  const Step steps[] = {
      {None, 2, "+0 +1 +0 +5", true, false, "300"},
      {Prev, 2, "+0 +1 +0 +5", true, false, "300"},   // at the lower end
      {Next, 3, "+1 +1 +1 +10", false, true, "700"},  // against level 1, not level 2
      {Next, 3, "+1 +1 +1 +10", false, true, "700"},  // at the top end
      {Prev, 2, "+0 +1 +0 +5", true, false, "300"},
  };
  // The steps run in order on one open pop-up, and each starts where the last one stopped. Moving
  // or dropping a row changes what the later ones should expect.
  for (const Step& s : steps) {
    if (s.press == Prev) popUp->Prev();
    if (s.press == Next) popUp->Next();
    SCOPED_TRACE("browse " + std::to_string(s.browse));
    EXPECT_EQ(popUp->browseAbilityIndex, s.browse);
    EXPECT_EQ(Gains(), s.gains);
    // The line carries the browsed level itself and not the distance from the owned one: going
    // from 1 to 2 reads x2.
    EXPECT_EQ(popUp->levelUpText->text(), "Level up x" + std::to_string(s.browse));
    EXPECT_EQ(Shown(popUp->next), s.next);
    EXPECT_EQ(Shown(popUp->prev), s.prev);
    EXPECT_EQ(popUp->price1->text(), s.price);
    EXPECT_EQ(popUp->price2->text(), s.price);
  }
  popUp->Close();
  EXPECT_FALSE(WorkerUpgradePopUp::IsShown());
}

// Going from level 0 straight to 3 costs 700, the price in row 3, and not 100 + 300 + 700 = 1100.
TEST_F(WorkerPopUpTest, ASkipCostsTheBrowsedPriceAndAnEqualBalanceBuys) {
  Build();
  BuildPopUp();
  popUp->Open(*Shaft(0));
  popUp->Next();
  popUp->Next();  // level 3 from level 0
  SetBalance(699);
  popUp->Prev();
  popUp->Next();  // refreshed against the new balance
  EXPECT_FALSE(Shown(popUp->enabledUpgradeButton));
  EXPECT_TRUE(Shown(popUp->disabledUpgradeButton));
  // Called directly although the locked look is showing: Upgrade has to check the balance itself
  // and not rely on the button being hidden.
  popUp->Upgrade();
  EXPECT_EQ(Balance(), 699) << "one coin short buys nothing";
  EXPECT_EQ(Prefs::GetInt(Keys::WorkerAbility(0)), 0);

  SetBalance(700);
  popUp->Prev();
  popUp->Next();
  EXPECT_TRUE(Shown(popUp->enabledUpgradeButton));
  popUp->Upgrade();
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(Prefs::GetInt(Keys::WorkerAbility(0)), 3);
  // The shaft's label counts from one, so stored level 3 reads 4.
  EXPECT_EQ(Shaft(0)->levelUpText->text(), "4");
  // The pop-up stays open after buying and has to take over the new level, which is the last row
  // here, so it turns to the MAX look.
  EXPECT_EQ(popUp->currentAbilityIndex, 3);
  ExpectTop();
  // Gives the mine a second of game time before the miners are counted. Row 3 asks for three, and
  // the one already there has to take the new speeds and bag size as well.
  Seconds(1.0);
  ASSERT_EQ(Shaft(0)->workerPlayerViews.size(), 3u);
  for (auto& w : Shaft(0)->workerPlayerViews) {
    EXPECT_EQ(w->walkingSpeed, 3);
    EXPECT_EQ(w->miningSpeed, 2);
    EXPECT_EQ(w->playerView->bagView->capacity, 20.0f);
  }
}

// A crash between the debit and the new level would lose the price: they are one change.
TEST_F(WorkerPopUpTest, ThePriceAndTheNewLevelAreOneChangeOfTheStore) {
  Build();
  BuildPopUp();
  popUp->Open(*Shaft(0));
  SetBalance(5000);
  // Open offers level 1, the lowest, so Prev stays there and Next goes to 2. This also refreshes
  // the pop-up for the 5000 coins before the log is put in place.
  popUp->Prev();
  popUp->Next();
  gstest::CommitLog log(store);
  PrefStoreScope scope(log);
  popUp->Upgrade();
  ASSERT_FALSE(log.changes.empty());
  // Looks at the first commit only, which must hold both the balance and the level. Whatever is
  // stored after that doesn't matter here.
  EXPECT_EQ(log.changes.front(),
            (std::vector<std::string>{Keys::VIRTUAL_CURRENCY, Keys::WorkerAbility(0)}));
}

// Three ways to be at the top. In the last one level 7 is stored for a table of two rows: it has
// to be shown as the top without being written back, so the key still reads 7 at the end.
TEST_F(WorkerPopUpTest, TopLevelShowsMaxAndOffersNothing) {
  struct Case {
    const char* what;
    std::vector<WorkerAbilityInfoView> table;
    int stored;
  };
  const Case cases[] = {
      {"a one-level table", {{1, 2, 1, 10, 0}}, 0},
      {"the last level owned", {{1, 2, 1, 10, 0}, {2, 2, 1, 10, 100}}, 1},
      {"a stored level past the table", {{1, 2, 1, 10, 0}, {2, 2, 1, 10, 100}}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prefs are kept in a store of their own, so the scene is cleared here and the level key is
    // set anew for each case.
    runner.engine().Clear();
    abilities = c.table;
    Prefs::SetInt(Keys::WorkerAbility(0), c.stored);
    Build();
    BuildPopUp();
    // Far more than any price in these tables, so a refusal can't come from a lack of coins.
    SetBalance(1000000);
    popUp->Open(*Shaft(0));
    ExpectTop();
    // Both are called although their buttons are hidden: neither may charge coins or move the
    // level.
    popUp->Next();
    popUp->Upgrade();
    EXPECT_EQ(Balance(), 1000000);
    EXPECT_EQ(Prefs::GetInt(Keys::WorkerAbility(0)), c.stored);
  }
}

// ---- axe and bag --------------------------------------------------------------------------------

class PlayerPopUpTest : public MineFixture {
 protected:
  // Axes and bags 1..3, gold per strike 5 / 7.5 / 20 and bags of 30 / 60 / 120.
  void RegisterItems() {
    const float yields[] = {5.0f, 7.5f, 20.0f};
    const float bags[] = {30.0f, 60.0f, 120.0f};
    for (int n = 1; n <= 3; ++n) {
      // Copied out of the arrays and captured by value, because the builders are kept by Resources
      // and run after this function has returned.
      const float y = yields[n - 1], b = bags[n - 1];
      Resources::Register("Prefabs/Axe/Axe" + std::to_string(n),
                          [y](GameObject& root) { root.AddComponent<ToolView>().capacity = y; });
      Resources::Register("Prefabs/Bags/Bag" + std::to_string(n),
                          [b](GameObject& root) { root.AddComponent<BagView>().capacity = b; });
    }
  }
  void BuildPopUp() {
    // The templates have to be registered before anything tries to load an axe or a bag.
    RegisterItems();
    Build();
    BuildScope([&] {
      GameObject& store = CreateObject("Store");
      // Products exist for levels 2 and 3 only. Level 1 is what the player has with nothing
      // bought, so it needs no price.
      store.AddComponent<StoreManager>().nonConsumableProducts = {
          {"Axe2", CurrencyType::VIRTUAL, 100, ""},
          {"Axe3", CurrencyType::VIRTUAL, 400, ""},
          {"Bag2", CurrencyType::VIRTUAL, 150, ""},
          {"Bag3", CurrencyType::VIRTUAL, 600, ""}};
      GameObject& root = CreateObject("PlayerPopUp");
      popUp = &root.AddComponent<PlayerUpgradePopUpView>();
      GameObject& rig = CreateObject("Rig");
      SkinUpdateView& skin = rig.AddComponent<SkinUpdateView>();
      skin.axeHolderPoint = &Part(rig, "AxeHolder");
      skin.bagHolderPoint = &Part(rig, "BagHolder");
      // The rig is hidden while it is wired and is dressed when the pop-up shows it, which is why
      // the first test can expect the saved bag on it.
      rig.SetActive(false);
      popUp->rigPoint = &skin;
      popUp->previewStage = &rig;
      popUp->axeInfo = &Part(root, "AxeInfo");
      popUp->bagInfo = &Part(root, "BagInfo");
      popUp->axeCurrentCapacityText = &Label(root, "AxeCurrent");
      popUp->axeDiffCapacityText = &Label(root, "AxeDiff");
      popUp->bagCurrentCapacityText = &Label(root, "BagCurrent");
      popUp->bagDiffCapacityText = &Label(root, "BagDiff");
      // Entry 0 is the look of the selected tab and entry 1 that of the other, so the tests read
      // entry 1 to see that a tab is not chosen.
      for (auto* tab : {&popUp->axeTabActiveInactive, &popUp->bagTabActiveInactive})
        *tab = {&Part(root, "Selected"), &Part(root, "Unselected")};
      popUp->next = &Part(root, "Next");
      popUp->prev = &Part(root, "Prev");
      popUp->activeUpgradeButton = &Part(root, "Upgrade");
      popUp->inactiveUpgradeButton = &Part(root, "UpgradeLocked");
      popUp->price1 = &Label(root, "Price1");
      popUp->price2 = &Label(root, "Price2");
      root.SetActive(false);
      // Matches the three templates of each kind registered above. This is where browsing has to
      // stop.
      upgrades->maxAxeNumber = 3;
      upgrades->maxBagNumber = 3;
    });
    runner.Step();
  }
  // The item hanging on the preview rig at `holder`.
  std::string OnRig(const Ref<GameObject>& holder) const {
    // Hidden children are skipped, because an item that was replaced may still hang there until
    // the next frame. An empty result means that nothing is worn at that holder.
    for (Transform* c : holder->transform().children())
      if (c->gameObject().activeSelf()) return c->gameObject().name();
    return "";
  }
  PlayerUpgradePopUpView* popUp = nullptr;
};

// Nothing is stored, so level 1 of each kind is owned and level 2 is on offer. The gain is 7.5 - 5
// = 2.5, and there is no way back since 2 is already the lowest level on offer.
TEST_F(PlayerPopUpTest, OpensOnTheAxeTabOfferingTheNextLevelOnTheRig) {
  BuildPopUp();
  SetBalance(1000);
  popUp->Open();
  SkinUpdateView& rig = *popUp->rigPoint;
  EXPECT_TRUE(PlayerUpgradePopUpView::IsShown());
  EXPECT_EQ(popUp->tabIndex, 0);
  EXPECT_EQ(popUp->browseIndex, 2);
  EXPECT_TRUE(Shown(popUp->axeTabActiveInactive[0]));
  EXPECT_TRUE(Shown(popUp->bagTabActiveInactive[1]));
  EXPECT_FALSE(Shown(popUp->prev));
  EXPECT_EQ(popUp->axeCurrentCapacityText->text(), "5");
  EXPECT_EQ(popUp->axeDiffCapacityText->text(), "+2.5");
  EXPECT_EQ(popUp->price1->text(), "100");
  EXPECT_EQ(OnRig(rig.axeHolderPoint), "Axe2");
  EXPECT_EQ(OnRig(rig.bagHolderPoint), "Bag1") << "the saved bag, dressed when shown";
  // The bag tab offers its own next level; the axe on offer stays on the rig.
  popUp->SwitchTab(1);
  // The bag tab starts at level 2, so this reaches level 3, with 120 - 30 = 90 more room at a
  // price of 600. The axe tab's choice isn't touched.
  popUp->Next();
  EXPECT_EQ(popUp->bagCurrentCapacityText->text(), "30");
  EXPECT_EQ(popUp->bagDiffCapacityText->text(), "+90");
  EXPECT_EQ(popUp->price2->text(), "600");
  EXPECT_EQ(OnRig(rig.bagHolderPoint), "Bag3");
  EXPECT_EQ(OnRig(rig.axeHolderPoint), "Axe2");
  popUp->Close();
  // Opened again, on the axe tab whichever was used last.
  popUp->Open();
  EXPECT_EQ(popUp->tabIndex, 0);
  EXPECT_TRUE(Shown(popUp->axeInfo));
  EXPECT_FALSE(Shown(popUp->bagInfo));
}

// 400 coins are exactly the price of Axe3. Had the skipped Axe2 been charged too, the sum would be
// 500 and the purchase would fail.
TEST_F(PlayerPopUpTest, BuyingASkippedLevelChargesItsPriceAndDressesTheMiner) {
  BuildPopUp();
  // The fixture's miner, dressed by a skin changer of its own.
  SkinUpdateView* skin = nullptr;
  BuildScope([&] {
    skin = &player->gameObject().AddComponent<SkinUpdateView>();
    skin->axeHolderPoint = &Part(player->gameObject(), "AxeHolder");
    skin->bagHolderPoint = &Part(player->gameObject(), "BagHolder");
  });
  controller->playerController = &controller->gameObject().AddComponent<PlayerController>();
  // Names the miner's skin changer as the player's own, so that a purchase in the pop-up dresses
  // the miner as well as the preview rig.
  controller->playerController->selfPlayerSkin = skin;
  SetBalance(400);
  popUp->Open();
  popUp->Next();
  popUp->Upgrade();
  EXPECT_EQ(Balance(), 0) << "level 3 only, level 2 skipped";
  EXPECT_EQ(Prefs::GetString(Keys::Axe), "Axe3");
  EXPECT_TRUE(StoreManager::IsPurchased("Axe3"));
  EXPECT_FALSE(StoreManager::IsPurchased("Axe2"));
  EXPECT_EQ(player->toolView->gameObject().name(), "Axe3");
  EXPECT_EQ(player->toolView->capacity, 20.0f);
  // Now at the top of the axes: MAX, no button look, no arrows, the owned axe on the rig.
  EXPECT_EQ(popUp->axeDiffCapacityText->text(), "MAX");
  EXPECT_FALSE(Shown(popUp->activeUpgradeButton));
  EXPECT_FALSE(Shown(popUp->inactiveUpgradeButton));
  EXPECT_FALSE(Shown(popUp->next));
  EXPECT_FALSE(Shown(popUp->prev));
  // With nothing left to offer, the rig shows the owned axe in place of a next one.
  EXPECT_EQ(OnRig(popUp->rigPoint->axeHolderPoint), "Axe3");
}

// Both keys are stored before the rig is built, because the skin changer dresses it from them when
// it wakes. Bag2 has a template and is used. Axe9 has none, so level 1 takes its place.
TEST_F(PlayerPopUpTest, SkinChangerReplacesTheItemsAndFallsBackToTheFirstLevel) {
  RegisterItems();
  Build();
  GameObject* rig = nullptr;
  SkinUpdateView* skin = nullptr;
  Prefs::SetString(Keys::Bag, "Bag2");
  Prefs::SetString(Keys::Axe, "Axe9");  // no such template
  BuildScope([&] {
    // The rig is a child of the miner: the skin changer looks above itself for the body that is to
    // use the new bag and tool.
    rig = &CreateObject("Rig", &player->transform());
    skin = &rig->AddComponent<SkinUpdateView>();
    skin->axeHolderPoint = &Part(*rig, "AxeHolder");
    skin->bagHolderPoint = &Part(*rig, "BagHolder");
  });
  EXPECT_EQ(skin->existedBag->name(), "Bag2");
  EXPECT_EQ(skin->existedAxe->name(), "Axe1");
  // The body above the rig took them as its own.
  EXPECT_EQ(player->bagView.get(), skin->existedBag->GetComponent<BagView>());
  EXPECT_EQ(player->toolView.get(), skin->existedAxe->GetComponent<ToolView>());
  // A full bag is replaced by a fresh one: its gold is gone.
  player->bagView->currentValue = 60.0f;
  Prefs::SetString(Keys::Bag, "Bag3");
  // Reads the keys again and swaps the items. The miner's bag reference has to move on to the new
  // bag at once, since the old one is about to go.
  skin->ApplySavedItems();
  EXPECT_EQ(player->bagView->gameObject().name(), "Bag3");
  EXPECT_EQ(player->bagView->currentValue, 0.0f);
  // The old bag is gone only once a frame has passed, so the children are counted after this step.
  runner.Step();
  EXPECT_EQ(skin->bagHolderPoint->transform().childCount(), 1u) << "the old bag was freed";
}

}  // namespace
