// A small mine for the mining-loop tests: the locator with its controllers, a level with the
// starting shaft under the shaft parent, the lift, the selling point, an effect pool with the four
// effects, and the shaft and worker templates. Its parts are plain objects without looks, wired by
// the game's own wiring (content/wiring.h). Tunings are plain fields set before Build() so each
// test states the numbers it depends on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/character_animation.h"
#include "content/wiring.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/currency_controller.h"
#include "core/effect_controller.h"
#include "core/level_controller.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/bag_view.h"
#include "mine/character_view.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/gold_loader_view.h"
#include "mine/level_view.h"
#include "mine/lift_view.h"
#include "mine/minable_part_view.h"
#include "mine/player_view.h"
#include "mine/self_player_view.h"
#include "mine/selling_point_view.h"
#include "mine/shaft_view.h"
#include "mine/tool_view.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "toolkit/object_pool.h"
#include "ui/ui_controller.h"
#include "upgrades/new_shaft_button_view.h"
#include "upgrades/point_pop_up_view.h"
#include "upgrades/shaft_placement.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/upgrade_controller.h"

namespace minetest {

// RegisterTemplates() files the worker template under this key and Build() loads it by the same
// key, so registering has to come first.
inline constexpr const char* kWorkerPath = "Tests/Mine/Worker";
// The cage starts at this height too, level with the starting shaft. The lift tests count down
// from it in steps of 5.3, so shaft 2 is expected at -1 - 10.6 = -11.6.
inline constexpr float kStartShaftY = -1.0f;  // the starting shaft's local y (y0)
inline constexpr float kBoxX = 0.0f;          // collection box x in a shaft
inline constexpr float kSellHeight = 10.0f;   // the cage's local height at the surface

// One set of numbers shapes both the starting shaft and the Shaft0 template, so shafts added later
// match the first. With the defaults both standing points fall on x = 3.
struct ShaftTuning {
  float digFrom = 3.0f, digTo = 3.0f;  // x of the two standing points
  // The length of the box's gold flight depends on this count. The lift tests wait 0.45 s for
  // three pieces, so a larger number needs a longer wait there.
  int goldPieces = 3;
};

// Set the tunings and any stored prefs first, then call Build(), and only then use the pointers
// below, which are null until that call. A test can restart the game by clearing the engine and
// calling Build() again: the prefs stay, while the scene and the pointers are made anew.
class MineFixture : public ::testing::Test {
 protected:
  // The scene goes while every member is still alive, so objects being destroyed can still reach
  // the prefs store and the runner.
  void TearDown() override { runner.engine().Clear(); }

  // --- tunings read by Build() ---
  std::vector<WorkerAbilityInfoView> abilities{{0, 2, 1, 10, 0}, {1, 2, 1, 10, 100}};
  // Build() copies this list into the UpgradeController. A test that changes prices afterwards
  // must write to upgrades->shaftPrices instead.
  std::vector<int> shaftPrices{0, 100, 250};
  // This is the capacity before any saved lift model is applied. With "Lift3" stored, a value of
  // 40 here ends up as that model's 90.
  float liftCapacity = 45.0f;
  // The capacity rises to this after the first sale. A lift built with 15 carries 15 once, then
  // goes down again with 45 and keeps 45 after a restart.
  float liftMinCapacity = 45.0f;
  // The worker's axe and the player's axe both get this value, so the two dig alike unless a test
  // changes one of them after Build().
  float toolYield = 5.0f;

  // The builders keep copies of the tunings: templates outlive the fixture in the registry.
  void RegisterTemplates() {
    eng::Resources::Register(
        "Prefabs/Shafts/Shaft0",
        [tuning = shaftTuning](eng::GameObject& root) { BuildShaft(root, tuning); });
    eng::Resources::Register(
        kWorkerPath, [yield = toolYield](eng::GameObject& root) { BuildWorker(root, yield); });
    // Bare objects are enough for these two effects, since the pool only needs something to load
    // for each slot.
    eng::Resources::Register("Tests/Mine/Sparks", [](eng::GameObject&) {});
    eng::Resources::Register("Tests/Mine/Burst", [](eng::GameObject&) {});
    eng::Resources::Register("Tests/Mine/PopUp", BuildPopUp);
    eng::Resources::Register("Tests/Mine/SoldPopUp", BuildPopUp);
  }

  // The TextMesh sits on the root itself because ShownLabels() looks for it on the pooled object,
  // not on its children.
  static void BuildPopUp(eng::GameObject& root) {
    auto& label = root.AddComponent<eng::TextMesh>();
    root.AddComponent<PointPopUpView>().text = &label;
  }

  // The position is set after parenting and is local, so a part keeps its place in the shaft or
  // lift wherever that is put.
  static eng::GameObject& Child(eng::GameObject& parent, const char* name,
                                eng::Vec3 local = eng::Vec3(0.0f)) {
    eng::GameObject& o = eng::CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
  }

  static eng::Text& UIText(eng::GameObject& parent, const char* name) {
    return eng::CreateUIObject(name, &parent.transform()).gameObject().AddComponent<eng::Text>();
  }

  // Plain parts, wired the way the game's shaft template wires its own.
  static ShaftView& BuildShaft(eng::GameObject& root, const ShaftTuning& tuning) {
    eng::GameObject& box = Child(root, "Box", eng::Vec3(kBoxX, 0.5f, 0.0f));
    box.SetLayer(Layers::CollectionBox);
    // As a trigger, the box lets bodies walk through it and reports the overlap instead of
    // blocking them.
    box.AddComponent<eng::BoxCollider>().isTrigger = true;
    eng::TextMesh& total = Child(box, "Label").AddComponent<eng::TextMesh>();
    eng::GameObject& flight = Child(box, "Flight");
    for (int i = 0; i < tuning.goldPieces; ++i) Child(flight, "Gold");
    GoldEffectView& gold = flight.AddComponent<GoldEffectView>();
    flight.SetActive(false);

    eng::GameObject& part = Child(root, "Minable");
    // Both standing points are local to the rock, which sits at the shaft's origin, so the
    // tuning's x values are also x values within the shaft.
    eng::GameObject& digFrom = Child(part, "Start", eng::Vec3(tuning.digFrom, 0, 0));
    eng::GameObject& digTo = Child(part, "End", eng::Vec3(tuning.digTo, 0, 0));
    eng::GameObject& ladder = Child(root, "Ladder");
    eng::GameObject& climbStart = Child(root, "ClimbStart");
    eng::GameObject& climbEnd = Child(root, "ClimbEnd");
    eng::GameObject& liftStop = Child(root, "LiftStop", eng::Vec3(-3.0f, 0.0f, 0.0f));
    eng::GameObject& spawn = Child(root, "Spawn");
    eng::Text& level = UIText(root, "Level");
    eng::GameObject& topLadder = Child(root, "TopLadder");
    eng::GameObject& bottomSoil = Child(root, "BottomSoil");
    bottomSoil.SetActive(false);
    eng::GameObject& badge = Child(root, "Badge");
    eng::GameObject& upgrade = Child(root, "UpgradeButton");

    eng::GameObject& button = Child(root, "NewShaftButton");
    eng::GameObject& active = Child(button, "Active");
    eng::GameObject& inactive = Child(button, "Inactive");
    eng::GameObject& note = Child(button, "Notification");
    eng::Text& price1 = UIText(button, "Price1");
    eng::Text& price2 = UIText(button, "Price2");
    button.SetActive(false);
    // Every part must exist by now, as the wiring takes them all in one go. C++ requires
    // designated initialisers to follow the order of the struct's fields, so a new part goes in at
    // its declared place.
    return content::WireShaft(root, {.rock = part,
                                     .digFrom = digFrom,
                                     .digTo = digTo,
                                     .ladder = ladder,
                                     .climbStart = climbStart,
                                     .climbEnd = climbEnd,
                                     .box = box,
                                     .boxTotal = total,
                                     .boxGold = gold,
                                     .liftStop = liftStop,
                                     .workerSpawn = spawn,
                                     .topLadder = topLadder,
                                     .bottomSoil = bottomSoil,
                                     .workerLevel = level,
                                     .levelUpBadge = badge,
                                     .upgradeButton = upgrade,
                                     .newShaftButton = button,
                                     .newShaftActive = active,
                                     .newShaftInactive = inactive,
                                     .newShaftNotification = note,
                                     .newShaftPrice1 = price1,
                                     .newShaftPrice2 = price2});
  }

  // WireWorker() is handed nothing but the root, so the bag, axe and model must already hang under
  // it with their components when it is called.
  static void BuildWorker(eng::GameObject& root, float yield) {
    Child(root, "Bag").AddComponent<BagView>();
    Child(root, "Axe").AddComponent<ToolView>().capacity = yield;
    eng::GameObject& model = Child(root, "Model");
    model.AddComponent<CharacterView>();
    model.AddComponent<AnimationEvents>();
    content::WireWorker(root);
  }

  // Builds the locator, the level and the player's body, and runs one frame (Start hooks).
  void Build() {
    RegisterTemplates();
    eng::BuildScope([&] {
      eng::GameObject& c = eng::CreateObject("Controllers");
      controller = &c.AddComponent<Controller>();
      controller->levelController = &c.AddComponent<LevelController>();
      // The chained assignment fills the controller's field and the fixture's shortcut with the
      // same object. Tests read the collected gold through the shortcut.
      controller->currencyController = currency = &c.AddComponent<CurrencyController>();
      controller->tutorialController = &c.AddComponent<TutorialController>();
      upgrades = &c.AddComponent<UpgradeController>();
      controller->upgradeController = upgrades;
      upgrades->workerPrefab = eng::Resources::Load(kWorkerPath);
      upgrades->workerAbilityInfos = abilities;
      upgrades->shaftPrices = shaftPrices;
      auto& ui = c.AddComponent<UIController>();
      ui.goldText =
          &eng::CreateUIObject("GoldText", &c.transform()).gameObject().AddComponent<eng::Text>();
      controller->uiController = &ui;

      eng::GameObject& poolObj = Child(c, "Effects");
      pool = &poolObj.AddComponent<ObjectPool>();
      pool->noOfPreloadObjects = 2;
      // The slots are indexed by PooledEffect, so the list needs its full size before the writes
      // below. An effect added to the enum also needs a prefab here, or its slot stays empty.
      pool->prefabs.resize(PooledEffect::Count);
      pool->prefabs[PooledEffect::StrikeSparks] = eng::Resources::Load("Tests/Mine/Sparks");
      pool->prefabs[PooledEffect::GoldBurst] = eng::Resources::Load("Tests/Mine/Burst");
      pool->prefabs[PooledEffect::PointPopUp] = eng::Resources::Load("Tests/Mine/PopUp");
      pool->prefabs[PooledEffect::SoldPopUp] = eng::Resources::Load("Tests/Mine/SoldPopUp");
      auto& effects = c.AddComponent<EffectController>();
      effects.pool = pool;
      controller->effectController = &effects;

      eng::GameObject& levelObj = eng::CreateObject("Level");
      eng::GameObject& sold = Child(levelObj, "UnloadPoint", eng::Vec3(2, 12, 0));
      eng::GameObject& shafts = Child(levelObj, "Shafts");
      // The lift and the selling point come before WireLevel(), which dereferences the pointers
      // these two calls set.
      BuildLift(levelObj);
      BuildSellingPoint(levelObj);
      eng::GameObject& first =
          Child(shafts, "Shaft", eng::Vec3(ShaftPlacement::kX, kStartShaftY, ShaftPlacement::kZ));
      // The starting shaft is built and wired inside this argument list, so it is complete before
      // the level receives it.
      level = &content::WireLevel(levelObj, {.shaftParent = shafts,
                                             .startingShaft = BuildShaft(first, shaftTuning),
                                             .lift = *lift,
                                             .sellingPoint = *sellingPoint,
                                             .soldPoint = sold});

      BuildPlayer();
    });
    // Saved progress shows once this frame has run: with shaftIndex stored as 3 before Build(),
    // shafts 1 to 3 can be used right after it.
    runner.Step();
  }

  // The cage travels between two poses of the lift: the shaft pose, and the sell pose kSellHeight
  // up and a quarter turn round.
  void BuildLift(eng::GameObject& levelObj) {
    eng::GameObject& liftObj = Child(levelObj, "Lift");
    eng::GameObject& base = Child(liftObj, "Base");
    eng::GameObject& shaftPose = Child(liftObj, "ShaftPose");
    eng::GameObject& sellPose = Child(liftObj, "SellPose", eng::Vec3(0, kSellHeight, 0));
    sellPose.transform().SetLocalRotation(eng::Euler(0, 90, 0));
    eng::GameObject& cage = Child(liftObj, "Cage", eng::Vec3(0, kStartShaftY, 0));
    eng::GameObject& model = Child(cage, "Model");
    std::vector<eng::Ref<eng::GameObject>> stages;
    // The load pictures are tested as four steps: at capacity 40, a load of 20 shows two, 30 shows
    // three and 40 shows all four.
    for (int i = 0; i < 4; ++i) stages.emplace_back(&Child(cage, "Stage"));
    eng::GameObject& loadPoint = Child(cage, "LoadPoint");
    eng::GameObject& flight = Child(cage, "Flight");
    // Three pieces, as in the default box flight, let one waiting time in the tests cover both
    // flights.
    for (int i = 0; i < 3; ++i) Child(flight, "Gold");
    GoldEffectView& gold = flight.AddComponent<GoldEffectView>();
    flight.SetActive(false);
    lift = &content::WireLift(liftObj, {.base = base,
                                        .cage = cage,
                                        .model = model,
                                        .stages = std::move(stages),
                                        .shaftPose = shaftPose,
                                        .sellPose = sellPose,
                                        .loadPoint = loadPoint,
                                        .loadGold = gold});
    // The capacities are written after the wiring so that the test's numbers win over any set
    // there.
    lift->capacity = liftCapacity;
    lift->minCapacity = liftMinCapacity;
  }

  void BuildSellingPoint(eng::GameObject& levelObj) {
    // The height of 10 equals kSellHeight but is written out separately. Change both together to
    // keep the cart level with the raised cage.
    eng::GameObject& spObj = Child(levelObj, "SellingPoint", eng::Vec3(4, 10, 0));
    eng::GameObject& fullCart = Child(spObj, "FullCart");
    // The full cart, the hint and the coins start hidden, so a test that finds one showing knows
    // the game switched it on.
    fullCart.SetActive(false);
    eng::GameObject& cartPoint = Child(spObj, "CartPoint");
    eng::GameObject& hint = Child(spObj, "Hint");
    hint.SetActive(false);
    eng::GameObject& coins = Child(spObj, "Coins");
    coins.SetActive(false);
    auto& tip = Child(spObj, "Cart").AddComponent<eng::Animation>();
    sellingPoint = &content::WireSellingPoint(spObj, {.cartPoint = cartPoint,
                                                      .fullCart = fullCart,
                                                      .coinEffect = coins,
                                                      .cartAnimation = tip,
                                                      .sellHint = hint});
  }

  void BuildPlayer() {
    eng::GameObject& p = eng::CreateObject("Player");
    auto& anim = p.AddComponent<eng::Animator>();
    anim.SetController(content::CharacterController());
    playerBag = &Child(p, "Bag").AddComponent<BagView>();
    playerBag->gold = &Child(playerBag->gameObject(), "Heap");
    Child(p, "Axe").AddComponent<ToolView>().capacity = toolYield;
    playerModel = &Child(p, "Model").AddComponent<CharacterView>();
    eng::GameObject& gauge = eng::CreateUIObject("Gauge", &p.transform()).gameObject();
    auto& loader = gauge.AddComponent<GoldLoaderView>();
    loader.image = &gauge.AddComponent<eng::Image>();
    loader.max = &Child(gauge, "Max");
    loader.max->SetActive(false);
    self = &content::WirePlayer(p, {.gauge = &loader});
    // The PlayerView is read back from the wired player, so this has to follow WirePlayer(). The
    // animator is then handed over by hand.
    player = self->playerView.get();
    player->anim = &anim;
  }

  // The cast turns a negative index into a huge one, so a single comparison covers both ends: -1
  // and an index past the last shaft both give nullptr.
  ShaftView* Shaft(int i) const {
    return static_cast<size_t>(i) < level->shaftViews.size() ? level->shaftViews[i].get() : nullptr;
  }
  // There is no check here: the shaft must exist and still have its box, so use Shaft() to ask
  // whether an index is there.
  CollectionBoxView& Box(int i) const { return *Shaft(i)->collectionBoxView; }
  float CageY() const { return lift->holder->transform().localPosition().y; }
  // The labels of the point pop-ups on show.
  std::vector<std::string> ShownLabels() const {
    // Pool entries can be gone or switched off while they wait for reuse. Both kinds are passed
    // over, as are effects without a label.
    std::vector<std::string> out;
    for (auto& r : pool->list())
      if (r && r->activeSelf())
        if (auto* t = r->GetComponent<eng::TextMesh>()) out.push_back(t->text);
    return out;
  }
  // The whole label must match, sign included: "+15" is found, "15" is not.
  bool LabelShown(const std::string& label) const {
    for (const std::string& s : ShownLabels())
      if (s == label) return true;
    return false;
  }
  void Seconds(double s) { runner.Run(s); }
  // Steps frames until `done` holds; false if it did not within `maxSeconds`.
  template <class F>
  bool StepUntil(F done, double maxSeconds = 10.0) {
    // The limit is measured in unscaled time, so it still runs out if the game slows or stops its
    // time scale.
    const double end = eng::Time::unscaledTime() + maxSeconds;
    while (!done()) {
      // The condition is tested before the limit, so a result reached on the last frame still
      // counts, and one that already holds costs no frame.
      if (eng::Time::unscaledTime() >= end) return false;
      runner.Step();
    }
    return true;
  }

  ShaftTuning shaftTuning;
  // The order of these three matters: the scope takes a reference to the store, and members are
  // destroyed in reverse, so the runner goes first and the store last.
  eng::MemoryPrefs store;
  gstest::GameScope scope{store};
  eng::GameRunner runner;
  // These pointers own nothing. Clearing the engine leaves them dangling until the next Build()
  // sets them again.
  Controller* controller = nullptr;
  CurrencyController* currency = nullptr;
  UpgradeController* upgrades = nullptr;
  ObjectPool* pool = nullptr;
  LevelView* level = nullptr;
  LiftView* lift = nullptr;
  SellingPointView* sellingPoint = nullptr;
  PlayerView* player = nullptr;
  BagView* playerBag = nullptr;
  CharacterView* playerModel = nullptr;
  SelfPlayerView* self = nullptr;
};

}  // namespace minetest
