// Scene 0 as the mine expects it: every locator and level reference set, the layers the contacts
// and rays depend on, the lift's geometry, the tutorial's first cycle, and the shaft column
// joining up when shafts are rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/sim/session.h"
#include "content/layout.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/currency_controller.h"
#include "core/effect_controller.h"
#include "core/game_controller.h"
#include "core/level_controller.h"
#include "engine/prefs/memory_prefs.h"
#include "mine/character_view.h"
#include "mine/climb_view.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/gold_loader_view.h"
#include "mine/ladder_collider.h"
#include "mine/level_view.h"
#include "mine/lift_follower_view.h"
#include "mine/lift_view.h"
#include "mine/minable_part_view.h"
#include "mine/player_controller.h"
#include "mine/player_movement.h"
#include "mine/self_player_view.h"
#include "mine/selling_point_view.h"
#include "mine/shaft_view.h"
#include "mine/tool_view.h"
#include "mine/virtual_joystick.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "toolkit/object_pool.h"
#include "ui/ui_controller.h"
#include "upgrades/camera_controller.h"
#include "upgrades/point_pop_up_view.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/ui_game_play_currency.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;
namespace L = content::layout;

namespace {

// Builds scene 0 in a simulator session over an in-memory store and checks the objects that come
// out. A test first writes the saved values it wants through Prefs, then calls Load, which creates
// the session, loads the scene and steps it once. After that the tests reach the game through
// Controller::self and Level(), and call RunFor where something needs time to happen. ASSERT
// guards what later lines dereference or index, while EXPECT lets one run report several broken
// references.
class Scene0 : public ::testing::Test {
 protected:
  // Ends the session while the scope and the store are still alive. A test that never called Load
  // has a null session, and reset does nothing.
  void TearDown() override { session.reset(); }
  // Values written to Prefs after this call come too late for what is built at load.
  void Load() {
    session = std::make_unique<sim::Session>(1, 60);
    session->LoadScene0();
    session->Step();
  }
  // Follows three pointers without a check, so it is valid only after Load.
  static LevelView& Level() { return *Controller::self->levelController->currentLevelView; }

  // Declared before the scope, because members are built in this order and the scope is handed the
  // store. They are destroyed in reverse, so the store outlives both the scope and the session.
  MemoryPrefs store;
  gstest::GameScope scope{store};
  std::unique_ptr<sim::Session> session;
};

// The world-space box of a collider's shape.
Bounds Of(GameObject& o) {
  // An object without a collider gives a default Bounds instead of a null dereference.
  Collider* c = o.GetComponent<Collider>();
  return c ? c->bounds() : Bounds{};
}

// Searches the tree under every root and stops at the first match. A solid collider on the layer
// does not count.
bool HasTriggerOnLayer(int layer) {
  for (GameObject* root : Engine::Get().scene().roots())
    for (Collider* c : root->GetComponentsInChildren<Collider>())
      if (c->isTrigger && c->gameObject().layer() == layer) return true;
  return false;
}

}  // namespace

// Runs on an empty store, so it describes the scene of a new game.
TEST_F(Scene0, EveryControllerAndLevelReferenceIsSet) {
  Load();
  Controller* c = Controller::self.get();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->gameController);
  EXPECT_TRUE(c->cameraController);
  EXPECT_TRUE(c->playerController);
  EXPECT_TRUE(c->uiController);
  EXPECT_TRUE(c->levelController);
  EXPECT_TRUE(c->effectController);
  EXPECT_TRUE(c->environmentController);
  EXPECT_TRUE(c->tutorialController);
  EXPECT_TRUE(c->currencyController);
  EXPECT_TRUE(c->upgradeController);

  LevelView& level = Level();
  // The left side guards the right one: without a collider, top is not read.
  EXPECT_TRUE(level.topLadderCollider && level.topLadderCollider->top);
  ASSERT_TRUE(level.liftView && level.sellingPointView && level.unloadPoint && level.shaftParent);
  // With no shaftIndex saved, only the starting shaft exists, with index 0. A saved index of 3
  // gives four views, as a later test checks.
  ASSERT_EQ(level.shaftViews.size(), 1u);
  EXPECT_EQ(level.shaftViews[0], level.defaultShaft);
  EXPECT_EQ(level.defaultShaft->index, 0);

  UpgradeController& up = *c->upgradeController;
  EXPECT_TRUE(up.workerPrefab);
  // One info is expected for each row of the tuning table, so adding a row there must reach the
  // controller too.
  EXPECT_EQ(up.workerAbilityInfos.size(), content::tuning::WorkerAbilities().size());
  EXPECT_FALSE(up.shaftPrices.empty());
  EXPECT_GE(up.maxAxeNumber, 2);
  EXPECT_GE(up.maxBagNumber, 2);
  EXPECT_GE(up.maxLifts, 2);

  UIController& ui = *c->uiController;
  EXPECT_TRUE(ui.goldText && ui.gamePlay);
  EXPECT_TRUE(UIGamePlayCurrency::Instance && UIGamePlayCurrency::Instance->currencyText);

  Cam::CameraController& rig = *c->cameraController;
  ASSERT_TRUE(rig.mainCamParent && rig.root && rig.mainCamera && rig.topPoint && rig.shaftPoint &&
              rig.liftUpgradeDemonstrationPoint);
  // Compares transforms by identity: root must hang directly under mainCamParent, with no object
  // in between.
  EXPECT_EQ(rig.root->transform().parent(), &rig.mainCamParent->transform());
  EXPECT_EQ(Camera::main(), rig.mainCamera.get());

  PlayerView& player = *c->playerController->selfPlayer;
  EXPECT_TRUE(player.self);
  EXPECT_EQ(player.gameObject().layer(), Layers::Character);
  EXPECT_TRUE(player.rb && player.climbView && player.anim && player.characterView &&
              player.toolView && player.bagView && player.bagView->gold);
  // The masks must be equal, so an extra layer fails here just as a missing one does.
  EXPECT_EQ(player.AllClimbingMask, Physics::Mask({Layers::Ladder, Layers::Rock}));
  auto* self = player.GetComponent<SelfPlayerView>();
  ASSERT_TRUE(self && self->goldLoaderView && self->goldLoaderView->image &&
              self->goldLoaderView->max);
  auto* move = player.GetComponent<PlayerMovement>();
  ASSERT_TRUE(move && move->joystick);
  VirtualJoystick& js = *move->joystick;
  EXPECT_TRUE(js.bgImg && js.jsImg && js.jstick);
  AnimatorRig* rig3d = player.anim->GetComponent<AnimatorRig>();
  ASSERT_NE(rig3d, nullptr);
  // Limb values run from 0 to kLimbCount - 1, and the number of an unbound limb is printed.
  for (int l = 0; l < kLimbCount; ++l) EXPECT_TRUE(rig3d->bound(static_cast<Limb>(l))) << l;
  EXPECT_TRUE(player.anim->GetComponent<AnimationEvents>());

  SellingPointView& sell = *level.sellingPointView;
  EXPECT_TRUE(sell.fullCart && sell.unloadPoint && sell.coinEffect && sell.animation &&
              sell.animation->clip && sell.tutorial);
  EXPECT_FALSE(sell.tutorial->activeSelf());
}

// The order matters: the checks on the freshly loaded scene come first, because RunFor near the
// end moves the game on by a second. Only the worker checks follow it.
TEST_F(Scene0, LayersLiftGeometryEffectsAndTheFirstTutorialCycle) {
  Load();
  LevelView& level = Level();
  ShaftView& shaft = *level.defaultShaft;
  EXPECT_EQ(shaft.ladderCollider->gameObject().layer(), Layers::Ladder);
  // Both ladder colliders point at this same shaft, so the top flag is what tells them apart: true
  // on the level's collider, false on the shaft's.
  EXPECT_FALSE(shaft.ladderCollider->top);
  EXPECT_EQ(shaft.ladderCollider->shaftView, &shaft);
  EXPECT_TRUE(shaft.ladderCollider->startPoint && shaft.ladderCollider->endPoint);
  EXPECT_EQ(level.topLadderCollider->shaftView, &shaft);
  EXPECT_EQ(shaft.minablePartView->gameObject().layer(), Layers::Rock);
  EXPECT_TRUE(shaft.minablePartView->startStandingPoint && shaft.minablePartView->endStandingPoint);
  CollectionBoxView& box = *shaft.collectionBoxView;
  EXPECT_EQ(box.gameObject().layer(), Layers::CollectionBox);
  EXPECT_EQ(box.shaftView, &shaft);
  ASSERT_TRUE(box.text && box.goldEffectView);
  LiftView& lift = *level.liftView;
  // The target is the very object the lift holds. Building a bought lift changes which object that
  // is, as SavedEquipmentIsBuiltAtStart shows.
  EXPECT_EQ(box.goldEffectView->target, lift.liftParticlePoint);
  EXPECT_GT(box.goldEffectView->transform().childCount(), 0u);  // the gold pieces
  for (int layer : {Layers::Tutorial, Layers::CollectionBox, Layers::LiftUnload,
                    Layers::AxeBagUpgrade, Layers::LiftUpgrade})
    EXPECT_TRUE(HasTriggerOnLayer(layer)) << layer;

  // The three cage moves agree: the cage's parent sits at world height 0 with unit scale.
  ASSERT_TRUE(lift.holder && lift.liftBase && lift.shaftPosition && lift.sellPosition);
  // Under an unrotated parent at height 0 with scale 1, a local y is also the world y: a cage at
  // local -3 is at world -3. Moving or scaling this parent would make code that sets one and code
  // that reads the other disagree.
  Transform* cageParent = lift.holder->transform().parent();
  ASSERT_NE(cageParent, nullptr);
  EXPECT_FLOAT_EQ(cageParent->position().y, 0.0f);
  EXPECT_EQ(cageParent->lossyScale(), Vec3(1.0f));
  // At the start the cage stands level with the first shaft's stop. The tolerance covers rounding
  // along the two transform chains.
  EXPECT_NEAR(lift.holder->transform().position().y, shaft.liftPosition->transform().position().y,
              1e-5f);
  EXPECT_GE(lift.stages.size(), 4u);
  EXPECT_TRUE(lift.goldEffectView && lift.goldEffectView->target == lift.particlePoint);
  EXPECT_TRUE(lift.mainLift && lift.liftParticlePoint);

  // The effect pool: the four templates in index order, each showing where asked.
  EffectController& fx = *Controller::self->effectController;
  ASSERT_TRUE(fx.pool);
  // Asserted because the loop below indexes the prefabs with each effect number.
  ASSERT_EQ(fx.pool->prefabs.size(), 4u);
  // The effect indices are part of the game's rules.
  EXPECT_EQ(PooledEffect::StrikeSparks, 0);
  EXPECT_EQ(PooledEffect::GoldBurst, 1);
  EXPECT_EQ(PooledEffect::PointPopUp, 2);
  EXPECT_EQ(PooledEffect::SoldPopUp, 3);
  for (int i = 0; i < PooledEffect::Count; ++i) {
    GameObject* e = fx.Show(Vec3(1, 2, 3), i);
    ASSERT_NE(e, nullptr) << i;
    // The matching name ties the index to its template, so reordering the prefabs fails here even
    // though every effect would still appear.
    EXPECT_EQ(e->name(), fx.pool->prefabs[static_cast<size_t>(i)].name());
    // Indices 2 and 3 are the pop-ups and must carry a PointPopUpView; 0 and 1 must not.
    EXPECT_EQ(e->GetComponent<PointPopUpView>() != nullptr, i >= 2) << i;
  }

  // Cycle 0: at least four steps, every zone a layer-11 trigger carrying its TutorialView, and
  // it finishes right after a zone is entered with step 3 shown.
  TutorialController& tutorial = *Controller::self->tutorialController;
  ASSERT_EQ(tutorial.cycles.size(), 1u);
  const auto& steps = tutorial.cycles[0]->tutorialIndicatorList;
  // Steps count from 0, so four of them are needed for steps[3] to exist in the checks below.
  ASSERT_GE(steps.size(), 4u);
  auto view = [&](size_t k) { return steps[k]->GetComponent<TutorialView>(); };
  // A zone needs all three: a collider, the trigger flag and the Tutorial layer. A step without a
  // collider gives false.
  auto zone = [&](size_t k) {
    Collider* c = steps[k]->GetComponent<Collider>();
    return c && c->isTrigger && steps[k]->layer() == Layers::Tutorial;
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    ASSERT_TRUE(view(k)) << k;
    // Inequality of two booleans is an exclusive or: a step must be a zone or already marked
    // completed, but never both and never neither.
    EXPECT_NE(zone(k), view(k)->completed) << "step " << k << " completes by a zone or by itself";
  }
  // Two layouts are accepted. Either step 2 is a zone that moves on to step 3 by itself, or step 3
  // is a zone that does not move on by itself.
  EXPECT_TRUE((zone(2) && view(2)->goToNextTutorialAutomatically) ||
              (zone(3) && !view(3)->goToNextTutorialAutomatically));
  EXPECT_TRUE(steps[0]->activeSelf());
  for (size_t k = 1; k < steps.size(); ++k) EXPECT_FALSE(steps[k]->activeSelf()) << k;

  // Workers: spawned at the spawn point, on layer 7, with the row-0 bag.
  session->RunFor(1.0);
  // Asserted because the next line takes the first worker. The second of play above gives it time
  // to spawn.
  ASSERT_FALSE(shaft.workerPlayerViews.empty());
  WorkerPlayerView& w = *shaft.workerPlayerViews[0];
  EXPECT_EQ(w.gameObject().layer(), Layers::CharacterPassThrough);
  EXPECT_EQ(w.playerView->bagView->capacity,
            static_cast<float>(content::tuning::WorkerAbilities()[0].capacity));
}

// The saved value is the index of the deepest shaft, not a count, so 3 means four shafts, 0 to 3.
TEST_F(Scene0, BoughtShaftsStackBelowTheStartingShaftAndTheColumnJoinsUp) {
  Prefs::SetInt(Keys::shaftIndex, 3);
  Load();
  LevelView& level = Level();
  ASSERT_EQ(level.shaftViews.size(), 4u);
  const float y0 = level.shaftViews[0]->transform().localPosition().y;
  EXPECT_FLOAT_EQ(y0, ShaftPlacement::kFirstY);
  for (int i = 0; i < 4; ++i) {
    ShaftView& s = *level.shaftViews[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    EXPECT_EQ(s.index, i);
    // Each shaft lies 5.3 below the one before, so shaft 3 sits 15.9 under shaft 0.
    EXPECT_NEAR(s.transform().localPosition().y, y0 - 5.3f * static_cast<float>(i), 1e-4f);
    Vec3 world = s.transform().position();
    EXPECT_NEAR(world.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    // Soil and the buy button belong to the deepest shaft only, and the top ladder to the first
    // only. Adding a shaft therefore has to switch the first two off on the shaft above it.
    EXPECT_EQ(s.bottomSoil->activeSelf(), i == 3);
    EXPECT_EQ(s.newShaftButton->activeSelf(), i == 3);
    EXPECT_EQ(s.topLadder->activeSelf(), i == 0);
    // Each ladder's band reaches the one above, so a climber always finds one to step off.
    Bounds band = Of(s.ladderCollider->gameObject());
    // Shaft 0 has no shaft above it, so its neighbour is the level's own top ladder collider.
    Bounds above =
        i == 0 ? Of(level.topLadderCollider->gameObject())
               : Of(level.shaftViews[static_cast<size_t>(i - 1)]->ladderCollider->gameObject());
    // The edges must meet within 0.001, so this rejects an overlap as well as a gap.
    EXPECT_NEAR(band.max().y, above.min().y, 1e-3f);
    EXPECT_EQ(s.collectionBoxView->goldEffectView->target, level.liftView->liftParticlePoint);
  }
  // Every shaft's board is screen UI on the HUD's board layer; the boards of the two shafts far
  // below the view are switched off.
  Transform* boards = Controller::self->uiController->transform().Find("Boards");
  ASSERT_NE(boards, nullptr);
  ASSERT_EQ(boards->childCount(), 4u);
  int shown = 0;
  for (Transform* b : boards->children()) {
    EXPECT_EQ(b->gameObject().name(), "ShaftBoard");
    // Adds 1 for each board whose Content is active. Switching a board off hides only that child,
    // which is why four boards are still counted above.
    shown += b->Find("Content")->gameObject().activeSelf();
  }
  EXPECT_EQ(shown, 2);
  // The coins granted at the start cover every shaft's second level: each badge says so, also
  // on the boards switched off.
  ASSERT_LE(content::tuning::WorkerAbilities()[1].price, content::tuning::kStartingCoins);
  // Row 1 of the table is the second level. The assertion above makes sure the starting coins
  // cover its price, without which no badge could be expected.
  for (const auto& s : level.shaftViews) EXPECT_TRUE(s->levelUpNotification->activeSelf());
}

// The saved axe, bag and lift are what the miner and the lift start with.
TEST_F(Scene0, SavedEquipmentIsBuiltAtStart) {
  // Item names count from 1 and table rows from 0: Axe3 is row 2, Bag2 is row 1 and Lift3 is row
  // 2.
  Prefs::SetString(Keys::Axe, "Axe3");
  Prefs::SetString(Keys::Bag, "Bag2");
  Prefs::SetString(Keys::Lift, "Lift3");
  Load();
  PlayerView& player = *Controller::self->playerController->selfPlayer;
  EXPECT_EQ(player.toolView->capacity, content::tuning::Axes()[2].capacity);
  EXPECT_EQ(player.bagView->capacity, content::tuning::Bags()[1].capacity);
  LiftView& lift = *Level().liftView;
  ASSERT_TRUE(lift.liftFollower);
  EXPECT_EQ(lift.capacity, content::tuning::Lifts()[2].capacity);
  // The bought lift replaces the look of the main one, and LiftView takes over its stages and
  // particle point. Code that goes through LiftView thus reaches the visible parts.
  EXPECT_FALSE(lift.mainLift->activeSelf());
  EXPECT_EQ(lift.stages, lift.liftFollower->stages);
  EXPECT_EQ(lift.liftParticlePoint, lift.liftFollower->particlePoint);
  session->RunFor(0.5);
  // The follower is only a look: it stands where the lift's own cage is.
  EXPECT_NEAR(glm::distance(lift.liftFollower->holder->transform().position(),
                            lift.holder->transform().position()),
              0.0f, 1e-4f);
}
