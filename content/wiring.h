// How the views of each template are wired to their parts: which component goes on which object,
// every reference between them, and the button callbacks. The builders in content/ make the parts
// with their looks (meshes, colliders, UI) and then call these; the mining tests' fixture makes
// plain parts and calls the same functions, so a link added here reaches both.
//
// Parts are references: a part the wiring needs cannot be left out without a compile error. The
// calls add components but run no hooks; call them inside a build (BuildScope, a template or a
// scene builder), so that every object wakes once it is wired.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace eng {
class Animation;
class Rigidbody;
class Text;
class TextMesh;
}  // namespace eng
class GoldEffectView;
class GoldLoaderView;
class LadderCollider;
class LevelView;
class LiftFollowerView;
class LiftView;
class PlayerView;
class SelfPlayerView;
class SellingPointView;
class ShaftView;
class VirtualJoystick;

namespace content {

// ---- shaft --------------------------------------------------------------------------------------

// A ladder on `ladder` (its collider's object): where a climber steps on and off, whether
// stepping off puts it at the surface (`top`), and the shaft it belongs to.
LadderCollider& WireLadder(eng::GameObject& ladder, eng::GameObject& climbStart,
                           eng::GameObject& climbEnd, ShaftView& shaft, bool top);

struct ShaftParts {
  eng::GameObject& rock;     // the diggable part: gets the MinablePartView
  eng::GameObject& digFrom;  // the two ends of the workers' digging stretch
  eng::GameObject& digTo;
  eng::GameObject& ladder;  // the ladder's collider object: gets the LadderCollider
  eng::GameObject& climbStart;
  eng::GameObject& climbEnd;
  eng::GameObject& box;  // the collection box, with its trigger: gets the CollectionBoxView
  eng::TextMesh& boxTotal;
  GoldEffectView& boxGold;  // the flight of the box's gold to the lift
  eng::GameObject& liftStop;
  eng::GameObject& workerSpawn;
  eng::GameObject& topLadder;   // hidden on bought shafts
  eng::GameObject& bottomSoil;  // shown on the deepest shaft only
  eng::Text& workerLevel;
  eng::GameObject& levelUpBadge;
  eng::GameObject& upgradeButton;   // its Button upgrades the workers
  eng::GameObject& newShaftButton;  // gets the NewShaftButtonView
  eng::GameObject& newShaftActive;  // its Button buys the next shaft
  eng::GameObject& newShaftInactive;
  eng::GameObject& newShaftNotification;
  eng::Text& newShaftPrice1;  // the price, on each look of the button
  eng::Text& newShaftPrice2;
};
// The ShaftView on `root` and the views of its box, rock, ladder and buttons.
ShaftView& WireShaft(eng::GameObject& root, const ShaftParts& parts);

// ---- lift and selling point ---------------------------------------------------------------------

struct LiftParts {
  eng::GameObject& base;   // turns between facing the shafts and facing the selling point
  eng::GameObject& cage;   // travels; its parent must sit at world height 0 with unit scale
  eng::GameObject& model;  // the base model's look
  std::vector<eng::Ref<eng::GameObject>> stages;  // load pictures, at least four
  eng::GameObject& shaftPose;  // local rotation: the base's while serving the shafts
  eng::GameObject& sellPose;   // local height: the cage's at the surface; rotation: the base's
  eng::GameObject& loadPoint;  // on the cage: where the boxes' gold flies
  GoldEffectView& loadGold;    // the flight of the load to the cart
};
// The LiftView on `root`; capacities are the caller's tunings.
LiftView& WireLift(eng::GameObject& root, const LiftParts& parts);

struct LiftBodyParts {
  eng::GameObject& cage;                          // the model's cage, which follows the lift's
  std::vector<eng::Ref<eng::GameObject>> stages;  // load pictures, at least four
  eng::GameObject& loadPoint;  // where the boxes' gold flies while this model is on
  eng::GameObject& ropeEnd;
};
// The LiftFollowerView of an upgraded lift model on `root`; its capacity is the caller's tuning.
LiftFollowerView& WireLiftBody(eng::GameObject& root, const LiftBodyParts& parts);

struct SellingPointParts {
  eng::GameObject& cartPoint;     // where the lift's load lands and the gold burst shows
  eng::GameObject& fullCart;      // the heap in the cart
  eng::GameObject& coinEffect;    // switched on at each sale
  eng::Animation& cartAnimation;  // tips the cart after each sale
  eng::GameObject& sellHint;      // shown when a full lift arrives after the first cycle
};
SellingPointView& WireSellingPoint(eng::GameObject& root, const SellingPointParts& parts);

// ---- level --------------------------------------------------------------------------------------

struct LevelParts {
  eng::GameObject& shaftParent;  // parent of every shaft, at ShaftPlacement's coordinates
  ShaftView& startingShaft;
  LiftView& lift;
  SellingPointView& sellingPoint;
  eng::GameObject& soldPoint;           // where the amount sold pops up
  LadderCollider* topLadder = nullptr;  // the surface's, if any (the level does not read it)
};
// The LevelView on `root`, and the links between its parts: the starting shaft's gold flies to
// the lift, the lift's load to the selling point's cart. The lift, the selling point and the
// player's miner need the level view awake before them: build them under `root` (parents wake
// first) or after it.
LevelView& WireLevel(eng::GameObject& root, const LevelParts& parts);

// ---- miners -------------------------------------------------------------------------------------

// A worker miner's body on `root`, whose children carry the model, the axe and the bag: it
// neither climbs nor looks for rock and passes through the other miners.
PlayerView& WireWorker(eng::GameObject& root);

struct PlayerParts {
  eng::Rigidbody* body = nullptr;       // empty: moved by its transform
  VirtualJoystick* joystick = nullptr;  // empty: no steering
  GoldLoaderView* gauge = nullptr;      // empty: no bag gauge
};
// The player's miner on `root`, whose children carry the model, the axe and the bag: the body
// with its forward ray, then steering, climbing and digging, which read the ray of the same
// physics step (hooks run in the order components were added). Its playerView is the body.
SelfPlayerView& WirePlayer(eng::GameObject& root, const PlayerParts& parts);

}  // namespace content
