// The coin-priced catalogue: buying, owning and selecting items, the starting grant, and every coin
// counter showing the balance after every wallet change.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/sound_manager.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "core/currency_controller.h"
#include "core/store_manager.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/item_info.h"
#include "services/purchase_manager.h"
#include "tests/support/commit_log.h"
#include "tests/support/game_scope.h"
#include "ui/loader_service.h"
#include "upgrades/ui_game_currency_balance.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;

namespace {

// One string plays three parts here: the preference key holding the coin balance, the currency a
// catalogue entry is paid in, and the product id that GiveProduct takes to add coins.
const std::string kCoins = "VIRTUAL_CURRENCY";

// Each test gets its own in-memory preferences, a scene with two coin counters, a busy overlay and
// a celebration sound, and then a started store. Purchases run through the static StoreManager
// calls, while selection goes through the manager or an item card.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildScope([&] {
      GameObject& sounds = CreateObject("Sounds");
      SoundManager& m = sounds.AddComponent<SoundManager>();
      AudioSource& celebrate =
          CreateObject("Celebrate", &sounds.transform()).AddComponent<AudioSource>();
      // 4800 mono samples at 48000 per second last 0.1 s, longer than the runner's 0.02 s frame,
      // so Celebrated() can catch the sound while it plays.
      celebrate.clip = AudioClip::FromFloat("celebrate", 1, 48000, std::vector<float>(4800, 0.1f));
      m.celebrate = &celebrate;
      GameObject& loaderObj = CreateObject("Loader");
      loader = &loaderObj.AddComponent<LoaderService>();
      loader->loader = &CreateObject("Overlay", &loaderObj.transform());
      loader->loader->SetActive(false);
      GameObject& hud = CreateUIObject("Coins").gameObject();
      hudText = &hud.AddComponent<Text>();
      hud.AddComponent<UIGamePlayCurrency>().currencyText = hudText;
      GameObject& box = CreateUIObject("PopUpCoins").gameObject();
      boxText = &box.AddComponent<Text>();
      box.AddComponent<UIGameCurrencyBalance>().currencyText = boxText;
    });
    // The counters and the overlay are built before the store's first frame, so the starting grant
    // already has counters to show it.
    StartStore();
  }

  // A store with a small catalogue and a manager, as a scene start has them.
  void StartStore() {
    BuildScope([&] {
      storeObj = &CreateObject("Store");
      StoreManager& store = storeObj->AddComponent<StoreManager>();
      // The entries are chosen to tell lookups apart: two ids differ only in case, Lift2 has a
      // real-money entry ahead of its coin entry, and pickaxe has two coin prices. The first Bag2
      // entry has no balance key, which the store fills in when it starts.
      store.nonConsumableProducts = {
          {"Bag2", CurrencyType::VIRTUAL, 300, ""},
          {"bag2", CurrencyType::VIRTUAL, 700, kCoins},
          {"Lift2", CurrencyType::REAL, 1, kCoins},  // not sold for coins
          {"Lift2", CurrencyType::VIRTUAL, 500, kCoins},
          {"pickaxe", CurrencyType::VIRTUAL, 200, kCoins},
          {"pickaxe", CurrencyType::VIRTUAL, 250, kCoins},
      };
      manager = &storeObj->AddComponent<PurchaseManager>();
      manager->startingCoins = 1000;
    });
    // One frame lets the store and the manager start. The tests read the granted items and coins
    // right after it.
    runner.Step();
  }

  // Builds an item card named after its object; key is the preference under which the selected
  // item of that slot is remembered. The fields are set before the frame is stepped, so the card's
  // name and price text are ready when it is returned.
  ItemInfo& Card(const char* name, const char* key, bool buyable = true) {
    ItemInfo* card = nullptr;
    BuildScope([&] {
      GameObject& o = CreateUIObject(name).gameObject();
      card = &o.AddComponent<ItemInfo>();
      card->key = key;
      card->buyable = buyable;
      RectTransform& price = CreateUIObject("Price", &o.transform());
      card->itemPriceText = &price.gameObject().AddComponent<Text>();
    });
    runner.Step();
    return *card;
  }

  static int Coins() { return StoreManager::GetBalance(kCoins); }
  // Writes the preference directly instead of going through StoreManager, so the tests look at the
  // counters only after a later store call has refreshed them.
  static void SetCoins(int v) { Prefs::SetInt(kCoins, v); }
  bool Celebrated() const { return SoundManager::Instance->celebrate->isPlaying(); }
  // Every counter shows the balance of the moment.
  void ExpectCountersShow(int balance) {
    // The two counters format differently: the first abbreviates large numbers, the second prints
    // every digit.
    EXPECT_EQ(hudText->text(), CurrencyController::NumberFormat(balance));
    EXPECT_EQ(boxText->text(), std::to_string(balance));
  }

  // Declaration order matters: the scope is given this store, so the store must be constructed
  // before it and destroyed after it.
  MemoryPrefs prefs;
  gstest::GameScope scope{prefs};
  GameRunner runner{1, 0.02f};
  LoaderService* loader = nullptr;
  Text* hudText = nullptr;
  Text* boxText = nullptr;
  GameObject* storeObj = nullptr;
  PurchaseManager* manager = nullptr;
};

// SetUp has already made the first start. The second adds another 1000 coins, giving 2000, while
// the items stay at 1 instead of counting up to 2.
TEST_F(CatalogueTest, StartingItemsAreGrantedOnceAndTheCoinsAtEveryStart) {
  for (const char* id : {"Weapon1", "Bag1", "Axe1"}) EXPECT_EQ(Prefs::GetInt(id), 1) << id;
  EXPECT_EQ(Coins(), 1000);
  ExpectCountersShow(1000);
  // The scene again: a new store and manager.
  Destroy(*storeObj);
  runner.Step();
  StartStore();
  for (const char* id : {"Weapon1", "Bag1", "Axe1"}) EXPECT_EQ(Prefs::GetInt(id), 1) << id;
  EXPECT_EQ(Coins(), 2000);
  ExpectCountersShow(2000);
  // Entries without a balance key pay with coins once the store has started.
  EXPECT_EQ(StoreManager::Products().front().virtualCurrencyID, kCoins);
}

TEST_F(CatalogueTest, BuyPaysTheFirstCoinPricedEntryWhenTheBalanceCovers) {
  struct Case {
    const char* id;
    int balance;
    bool success;
    int left;
  };
  // Bag2 at 299 is one coin short and keeps all 299. Lift2 skips the real-money entry and pays
  // 500, so 800 leaves 300. Pickaxe pays the first price, 200, so 210 leaves 10; the second price,
  // 250, would have been refused.
  for (const Case& c :
       {Case{"Bag2", 300, true, 0}, Case{"Bag2", 299, false, 299}, Case{"bag2", 700, true, 0},
        Case{"Lift2", 800, true, 300}, Case{"pickaxe", 210, true, 10}}) {
    SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.balance));
    // Bag2 is bought in the first case, so ownership is cleared or the refused second case would
    // still find it owned.
    Prefs::SetInt(c.id, 0);
    SetCoins(c.balance);
    std::vector<std::pair<std::string, bool>> events;
    // Starts as true so that the check below also fails if no event arrives.
    bool busyWhenAnnounced = true;
    Connection conn =
        StoreManager::OnPurchaseComplete().Subscribe([&](const std::string& id, bool ok) {
          events.emplace_back(id, ok);
          busyWhenAnnounced = loader->loader->activeSelf();
        });
    // No frame is stepped before the checks, so the event, the ownership, the balance and both
    // counters must be settled when Buy returns. That includes a refusal, which must still refresh
    // the counters to the balance set above.
    StoreManager::Buy(c.id);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{c.id, c.success}}));
    EXPECT_FALSE(busyWhenAnnounced) << "the busy overlay is gone before the result";
    EXPECT_EQ(StoreManager::IsPurchased(c.id), c.success);
    EXPECT_EQ(Coins(), c.left);
    ExpectCountersShow(c.left);
  }
  // Ownership is exact and case-sensitive: the lower-case card id is another item.
  EXPECT_TRUE(StoreManager::IsPurchased("bag2"));
  // Clearing Bag2 leaves bag2 owned from its own case above, which shows that the two keys are
  // independent.
  Prefs::SetInt("Bag2", 0);
  EXPECT_FALSE(StoreManager::IsPurchased("Bag2"));
  Prefs::SetInt("Bag2", 2);
  EXPECT_TRUE(StoreManager::IsPurchased("Bag2")) << "any value above 0 is owned";
  // An id the catalogue does not sell for coins changes nothing and announces nothing.
  SetCoins(50);
  int raised = 0;
  Connection conn = StoreManager::OnPurchaseComplete().Subscribe([&](auto&, bool) { ++raised; });
  StoreManager::Buy("Axe9");
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Coins(), 50);
  EXPECT_FALSE(loader->loader->activeSelf());
}

// A crash between the debit and the ownership would lose one of them: they are one change.
TEST_F(CatalogueTest, APurchaseIsOneChangeOfTheStore) {
  SetCoins(400);
  // The log takes the place of the plain store for this purchase and records the keys of each
  // commit. Two separate writes would give two inner lists instead of the single one expected.
  gstest::CommitLog log(prefs);
  PrefStoreScope scope(log);
  StoreManager::Buy("Bag2");
  EXPECT_EQ(log.changes, (std::vector<std::vector<std::string>>{{"Bag2", kCoins}}));
  EXPECT_EQ(Coins(), 100);
}

TEST_F(CatalogueTest, EveryCounterShowsTheBalanceAfterEveryWalletChange) {
  // The steps share one wallet, so their order matters: 1000 rises to 1100, falls to 700, then to
  // 200 after Lift2. The refusal at 700 and the item grant leave it at 200, and the last step
  // would pass the largest int, so the balance has to stop at the limit.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"sale", [] { StoreManager::GiveProduct(kCoins, 100); }},
      {"shaft", [] { StoreManager::TakeBalance(400, kCoins); }},
      {"item", [] { StoreManager::Buy("Lift2"); }},
      {"item refused", [] { StoreManager::Buy("bag2"); }},
      {"grant of an item", [] { StoreManager::GiveProduct("Weapon2", 1); }},
      {"at the range's end", [] { StoreManager::GiveProduct(kCoins, 2147483647); }},
  };
  int balanceChanged = 0;
  Connection c = PurchaseManager::OnCurrencyBalanceChanged().Subscribe([&] { ++balanceChanged; });
  int expectedRaises = 0;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    ExpectCountersShow(Coins());
    // Exactly one notification per step, even for the refused purchase and the item grant, which
    // move no coins.
    EXPECT_EQ(balanceChanged, ++expectedRaises);
  }
  EXPECT_EQ(hudText->text(), "2.15B");
  // A counter switched off misses nothing: it reads the wallet when it comes back.
  boxText->gameObject().SetActive(false);
  // Taken while the second counter is inactive. No frame passes after it is switched on again, so
  // enabling it must refresh the text at once.
  StoreManager::TakeBalance(7, kCoins);
  boxText->gameObject().SetActive(true);
  ExpectCountersShow(Coins());
}

TEST_F(CatalogueTest, SelectingOwnedBuyingAndRefusing) {
  ItemInfo& owned = Card("Bag2", "Bag");  // id bag2
  ItemInfo& forSale = Card("Pickaxe", "Tool");
  ItemInfo& onlySelects = Card("Pickaxe", "Tool", false);
  EXPECT_EQ(owned.itemName, "bag2");
  EXPECT_EQ(forSale.GetItemPrice(), 250) << "the last matching entry's price";
  EXPECT_EQ(forSale.itemPriceText->text(), "250");
  Prefs::SetInt("bag2", 1);

  std::vector<std::pair<std::string, bool>> selected;
  int notEnough = 0;
  // The flag recorded with each id is true when the selection follows a purchase and false when
  // the item was already owned.
  Connection a = PurchaseManager::OnSelectItem().Subscribe(
      [&](ItemInfo& i, bool short_) { selected.emplace_back(i.itemName, short_); });
  Connection b = PurchaseManager::OnNotEnoughCurrencyBalance().Subscribe([&] { ++notEnough; });

  SetCoins(100);
  manager->Select(owned, false);  // owned: selected for free, no celebration
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(Celebrated());
  EXPECT_EQ(PurchaseManager::GetLastSelectedItem("Bag", "Bag1"), "bag2");

  manager->Select(forSale, true);         // not owned, not to be bought: nothing at all
  onlySelects.BuyCharacter(onlySelects);  // a card whose button only selects
  EXPECT_EQ(selected, (std::vector<std::pair<std::string, bool>>{{"bag2", false}}));

  // Both pickaxe prices exceed 100, so the shortage is announced once and nothing is selected.
  forSale.BuyCharacter(forSale);  // 100 coins for 250: refused
  EXPECT_EQ(notEnough, 1);
  EXPECT_FALSE(StoreManager::IsPurchased("pickaxe"));

  SetCoins(250);
  forSale.BuyCharacter(forSale);  // bought with the exact price (the first entry charges 200)
  EXPECT_TRUE(StoreManager::IsPurchased("pickaxe"));
  EXPECT_EQ(Coins(), 50);
  EXPECT_TRUE(Celebrated());
  EXPECT_EQ(PurchaseManager::GetLastSelectedItem("Tool", ""), "pickaxe");
  // A press on an owned card costs nothing but still announces the selection, which is the third
  // entry expected below.
  forSale.BuyCharacter(forSale);  // owned now: the button does nothing more
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(selected, (std::vector<std::pair<std::string, bool>>{
                          {"bag2", false}, {"pickaxe", true}, {"pickaxe", false}}));
}

TEST_F(CatalogueTest, LastSelectedItemFallsBackToTheDefault) {
  EXPECT_EQ(PurchaseManager::GetLastSelectedItem("Lift", "Lift1"), "Lift1");
  Prefs::SetString("Lift", "");
  EXPECT_EQ(PurchaseManager::GetLastSelectedItem("Lift", "Lift1"), "Lift1");
  EXPECT_FALSE(Prefs::HasKey("Axe")) << "reading stores nothing";
  Prefs::SetString("Lift", "Lift3");
  EXPECT_EQ(PurchaseManager::GetLastSelectedItem("Lift", "Lift1"), "Lift3");
  // Unlike the static getter above, this call writes the default under the slot's key, so it has
  // to come after the check that reading stored nothing.
  EXPECT_EQ(manager->GetCurrentItemId("Axe", "Axe1"), "Axe1");
  EXPECT_EQ(Prefs::GetString("Axe"), "Axe1") << "this one stores the default";
}

// The game's own catalogue: one coin-priced entry for every axe, bag and lift level above the
// first, priced as the tables say, and the starting coins buy only the first rungs.
TEST(GameCatalogue, OneEntryPerItemLevelAndTheGrantBuysOnlyTheFirstRungs) {
  namespace t = content::tuning;
  const auto& catalogue = t::Catalogue();
  for (auto [slot, levels] : {std::pair{"Axe", &t::Axes()}, std::pair{"Bag", &t::Bags()},
                              std::pair{"Lift", &t::Lifts()}}) {
    // Starting from 0 makes the second level's price positive, and each later level must cost
    // strictly more than the one before.
    int previous = 0;
    for (size_t n = 2; n <= levels->size(); ++n) {
      // Level n sits at index n - 1 of its table, so Axe2 is compared with the second element of
      // the axes.
      const std::string id = slot + std::to_string(n);
      int matches = 0;
      // The whole catalogue is scanned without stopping at a match, so a duplicate, or a
      // real-money entry with the same id, fails the test as well.
      for (const NonConsumableProduct& p : catalogue) {
        if (p.id != id) continue;
        ++matches;
        EXPECT_EQ(p.currencyType, CurrencyType::VIRTUAL);
        EXPECT_EQ(p.price, (*levels)[n - 1].price);
        EXPECT_EQ(p.virtualCurrencyID, kCoins);
      }
      EXPECT_EQ(matches, 1) << id;
      EXPECT_GT((*levels)[n - 1].price, previous) << id;
      previous = (*levels)[n - 1].price;
    }
    // Prices rise strictly, so the last level is the dearest one, and the starting coins must not
    // cover it.
    EXPECT_GT(levels->back().price, t::kStartingCoins) << slot << ": the top is worth earning";
  }
  EXPECT_GT(t::ShaftPrices().back(), t::kStartingCoins);
  EXPECT_GT(t::WorkerAbilities().back().price, t::kStartingCoins);
}

}  // namespace
