/*
 * Adds the view components to objects the caller has already made and fills in their references to
 * each other. The parts structs are read only during the call, but the views go on pointing at the
 * objects named in them. The shaft, the lift and the selling point are wired first and the level
 * last, because the level reads links that the other calls have set. Workers and the player's
 * miner share one kind of body and differ in layer, ray mask and the components around it.
 */
#include "content/wiring.h"

#include "core/constants.h"
#include "mine/climb_view.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/gold_loader_view.h"
#include "mine/ladder_collider.h"
#include "mine/level_view.h"
#include "mine/lift_follower_view.h"
#include "mine/lift_view.h"
#include "mine/minable_part_view.h"
#include "mine/player_movement.h"
#include "mine/player_view.h"
#include "mine/self_player_view.h"
#include "mine/selling_point_view.h"
#include "mine/shaft_view.h"
#include "mine/virtual_joystick.h"
#include "mine/worker_player_view.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "upgrades/new_shaft_button_view.h"

using namespace eng;

namespace content {

// The link to the shaft is one-way here; WireShaft stores the returned collider in the shaft
// itself, so a ladder wired on its own stays unknown to its shaft.
LadderCollider& WireLadder(GameObject& ladder, GameObject& climbStart, GameObject& climbEnd,
                           ShaftView& shaft, bool top) {
  LadderCollider& lc = ladder.AddComponent<LadderCollider>();
  lc.top = top;
  lc.shaftView = &shaft;
  lc.startPoint = &climbStart;
  lc.endPoint = &climbEnd;
  return lc;
}

ShaftView& WireShaft(GameObject& root, const ShaftParts& p) {
  // Added before the parts are wired, since the ladder, the box and both button callbacks need its
  // address.
  ShaftView& shaft = root.AddComponent<ShaftView>();

  MinablePartView& minable = p.rock.AddComponent<MinablePartView>();
  minable.startStandingPoint = &p.digFrom;
  minable.endStandingPoint = &p.digTo;
  shaft.minablePartView = &minable;

  shaft.ladderCollider = &WireLadder(p.ladder, p.climbStart, p.climbEnd, shaft, false);

  CollectionBoxView& box = p.box.AddComponent<CollectionBoxView>();
  box.shaftView = &shaft;
  box.text = &p.boxTotal;
  box.goldEffectView = &p.boxGold;
  shaft.collectionBoxView = &box;

  shaft.liftPosition = &p.liftStop;
  shaft.workerSpawnPoint = &p.workerSpawn;
  shaft.topLadder = &p.topLadder;
  shaft.bottomSoil = &p.bottomSoil;
  shaft.levelUpText = &p.workerLevel;
  shaft.levelUpNotification = &p.levelUpBadge;
  p.upgradeButton.AddComponent<ButtonAction>().action = CallOn(shaft, &ShaftView::UpgradeWorker);

  NewShaftButtonView& nsb = p.newShaftButton.AddComponent<NewShaftButtonView>();
  nsb.shaftView = &shaft;
  nsb.activeButton = &p.newShaftActive;
  nsb.inactiveButton = &p.newShaftInactive;
  nsb.notification = &p.newShaftNotification;
  nsb.text1 = &p.newShaftPrice1;
  nsb.text2 = &p.newShaftPrice2;
  // The action goes on the active look alone, so a tap on the inactive one buys nothing through
  // this wiring.
  p.newShaftActive.AddComponent<ButtonAction>().action =
      CallOn(nsb, &NewShaftButtonView::AddNewShaft);
  shaft.newShaftButton = &p.newShaftButton;
  return shaft;
}

// Two similar fields differ: `liftParticlePoint`, on the cage, is where gold arrives from the
// boxes, while `particlePoint`, where the lift's own load goes, stays unset until WireLevel fills
// it from the selling point.
LiftView& WireLift(GameObject& root, const LiftParts& p) {
  LiftView& lift = root.AddComponent<LiftView>();
  lift.liftBase = &p.base;
  lift.holder = &p.cage;
  lift.mainLift = &p.model;
  lift.stages = p.stages;
  lift.shaftPosition = &p.shaftPose;
  lift.sellPosition = &p.sellPose;
  lift.liftParticlePoint = &p.loadPoint;
  lift.goldEffectView = &p.loadGold;
  return lift;
}

LiftFollowerView& WireLiftBody(GameObject& root, const LiftBodyParts& p) {
  LiftFollowerView& body = root.AddComponent<LiftFollowerView>();
  body.holder = &p.cage;
  body.stages = p.stages;
  // Here `particlePoint` is the cage's load point, unlike the field of the same name in LiftView,
  // which ends up at the cart.
  body.particlePoint = &p.loadPoint;
  body.rope = &p.ropeEnd;
  return body;
}

SellingPointView& WireSellingPoint(GameObject& root, const SellingPointParts& p) {
  SellingPointView& sell = root.AddComponent<SellingPointView>();
  // One object serves as both points, so the burst shows where the load lands; WireLevel passes
  // `unloadPoint` on to the lift.
  sell.particlePoint = &p.cartPoint;
  sell.unloadPoint = &p.cartPoint;
  sell.fullCart = &p.fullCart;
  sell.coinEffect = &p.coinEffect;
  sell.animation = &p.cartAnimation;
  sell.tutorial = &p.sellHint;
  return sell;
}

// Call it after WireShaft, WireLift and WireSellingPoint: it copies the cart point and the load
// point out of their views, and if run earlier would aim the gold flights at points not yet set.
LevelView& WireLevel(GameObject& root, const LevelParts& p) {
  LevelView& level = root.AddComponent<LevelView>();
  level.topLadderCollider = p.topLadder;
  level.liftView = &p.lift;
  level.sellingPointView = &p.sellingPoint;
  // The place for the sold amount, separate from the selling point's own `unloadPoint`, which is
  // the cart.
  level.unloadPoint = &p.soldPoint;
  level.defaultShaft = &p.startingShaft;
  level.shaftParent = &p.shaftParent;
  level.shaftViews = {Ref<ShaftView>(p.startingShaft)};
  // The lift's load flies to the cart, the starting shaft's gold to the lift (bought shafts are
  // aimed when they are built).
  p.lift.particlePoint = p.sellingPoint.unloadPoint;
  // Reads the `particlePoint` assigned just above, so the two lines must keep their order.
  if (p.lift.goldEffectView) p.lift.goldEffectView->target = p.lift.particlePoint;
  if (p.startingShaft.collectionBoxView && p.startingShaft.collectionBoxView->goldEffectView)
    p.startingShaft.collectionBoxView->goldEffectView->target = p.lift.liftParticlePoint;
  return level;
}

PlayerView& WireWorker(GameObject& root) {
  root.SetLayer(Layers::CharacterPassThrough);
  PlayerView& body = root.AddComponent<PlayerView>();
  body.self = false;
  body.AllClimbingMask = 0;  // workers neither climb nor look for rock: they dig where they stand
  WorkerPlayerView& worker = root.AddComponent<WorkerPlayerView>();
  worker.playerView = &body;
  return body;
}

SelfPlayerView& WirePlayer(GameObject& root, const PlayerParts& p) {
  root.SetLayer(Layers::Character);
  PlayerView& body = root.AddComponent<PlayerView>();
  body.self = true;
  // The body's ray can hit ladders and rock only; the ground is left to the climbing view's own
  // mask below.
  body.AllClimbingMask = Physics::Mask({Layers::Ladder, Layers::Rock});
  body.rb = p.body;
  PlayerMovement& move = root.AddComponent<PlayerMovement>();
  move.joystick = p.joystick;
  move.pv = &body;
  // Body and climbing view point at each other, so both must exist before the second link is made;
  // a worker's body gets no climbing view.
  ClimbView& climb = root.AddComponent<ClimbView>();
  climb.playerView = &body;
  climb.GroundMask = Layers::Mask(Layers::ColumnGround);
  body.climbView = &climb;
  SelfPlayerView& self = root.AddComponent<SelfPlayerView>();
  self.playerView = &body;
  self.playerMovement = &move;
  self.goldLoaderView = p.gauge;
  return self;
}

}  // namespace content
