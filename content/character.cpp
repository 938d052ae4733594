/*
 * Builds the miners from primitive shapes merged into one mesh per limb, along with their axes and
 * bags. BuildCharacterModel hangs the limb meshes on a tree of joints and returns a rig with the
 * two points where items attach. BuildWorker and BuildPlayer both start from that model: the
 * worker gets a fixed axe and bag at once, while the player's holder points go to SkinUpdateView,
 * which dresses him later. Meshes are cached and shared between figures, so a mesh must not be
 * altered for one miner alone. The player's colours come from the shop choices in use when his
 * model is built.
 */
#include "content/character.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "content/character_animation.h"
#include "content/layout.h"
#include "content/look.h"
#include "content/paths.h"
#include "content/tuning.h"
#include "content/wiring.h"
#include "core/constants.h"
#include "mine/bag_view.h"
#include "mine/character_view.h"
#include "mine/climb_view.h"
#include "mine/player_view.h"
#include "mine/self_player_view.h"
#include "mine/tool_view.h"
#include "mine/worker_lane_view.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render_data.h"
#include "toolkit/ground_shadow.h"
#include "upgrades/skin_update_view.h"

using namespace eng;
using look::Part;
namespace pal = look::pal;

namespace content {

namespace {

// Just the colours that come from the outfit. Skin, boots, belt buckle and lamp are the same for
// everyone, and the moustache is picked in MakeLimbs.
struct Colors {
  Color overalls, shirt, helmet;
};

// The player wears the helmet and overalls chosen in the shop.
Colors ColorsOf(Outfit o) {
  // The shop choice is read at the moment of the call. Limbs caches the result under the same two
  // choices, so a further choice read here must also join its key, or miners would show a stale
  // look.
  return o == Outfit::Player
             ? Colors{tuning::InUse(tuning::Outfits(), tuning::kOutfitKey).color, pal::shirt,
                      tuning::InUse(tuning::Helmets(), tuning::kHelmetKey).color}
             : Colors{pal::workerOveralls, Color(look::Hex(0x6b8e4e)), pal::workerHelmet};
}

// The limb meshes of one outfit, each with its pivot at the joint.
struct LimbMeshes {
  // Each mesh has its origin at the joint, so turning the node swings the limb. One arm and one
  // leg serve both sides, which works because their parts are centred on x = 0.
  std::shared_ptr<const Mesh> body, head, arm, leg;
};

// Round shapes throughout: a round belly and chest, a ball of a head with eyes, nose and
// moustache under a domed helmet, capsule limbs, round boots. Faces look along +z.
LimbMeshes MakeLimbs(Outfit outfit) {
  const Colors c = ColorsOf(outfit);
  // Affects the moustache colour only; the other differences between the outfits arrive through
  // the Colors above.
  const bool player = outfit == Outfit::Player;
  // Few facets each: a crew of six in three shafts on screen stays light for the rasteriser.
  auto ball = Primitives::Sphere(0.5f, 10, 6);
  auto small = Primitives::Sphere(0.5f, 6, 4);
  // The shapes are unit sized (radius 0.5 for the round ones), so a Part's scale reads as its full
  // size: the belly's 0.46 is its width.
  auto box = Primitives::Box();
  auto disc = Primitives::Cylinder(0.5f, 1.0f, 10);
  LimbMeshes m;
  // The origin is at the hips. The belt disc, 0.47 wide, is slightly wider than the 0.46 belly it
  // circles, so it shows around the sides instead of sinking in.
  m.body = look::Combine(
      "MinerBody",
      {Part{ball, {0, 0.2f, 0}, {}, Vec3(0.46f, 0.44f, 0.36f), c.overalls},
       Part{ball, {0, 0.43f, 0}, {}, Vec3(0.48f, 0.38f, 0.34f), c.shirt},
       Part{box, {0, 0.34f, 0.14f}, {}, Vec3(0.26f, 0.2f, 0.06f), c.overalls},
       Part{box, {-0.1f, 0.48f, 0.13f}, {12, 0, 0}, Vec3(0.05f, 0.22f, 0.04f), c.overalls},
       Part{box, {0.1f, 0.48f, 0.13f}, {12, 0, 0}, Vec3(0.05f, 0.22f, 0.04f), c.overalls},
       Part{disc, {0, 0.27f, 0}, {}, Vec3(0.47f, 0.05f, 0.36f), pal::boots},
       Part{small, {0, 0.27f, 0.18f}, {}, Vec3(0.07f, 0.06f, 0.03f), pal::gold}});
  const Color skinShade = look::Hex(0xe3a57f);
  const Color tache = player ? look::Hex(0x5a3a22) : look::Hex(0x8a8178);
  // The origin is at the neck. Face parts are layered by depth: the eye whites reach z = 0.155 +
  // 0.025 = 0.18 and the pupils 0.18 + 0.01 = 0.19. Moving the whites forward by more than 0.01
  // would bury the pupils.
  m.head = look::Combine(
      "MinerHead",
      {Part{disc, {0, 0.03f, 0}, {}, Vec3(0.16f, 0.08f, 0.16f), pal::skin},
       Part{ball, {0, 0.2f, 0}, {}, Vec3(0.38f, 0.37f, 0.36f), pal::skin},
       Part{small, {-0.19f, 0.2f, 0}, {}, Vec3(0.06f, 0.09f, 0.06f), skinShade},  // ears
       Part{small, {0.19f, 0.2f, 0}, {}, Vec3(0.06f, 0.09f, 0.06f), skinShade},
       Part{small, {-0.075f, 0.24f, 0.155f}, {}, Vec3(0.085f, 0.095f, 0.05f), pal::white},
       Part{small, {0.075f, 0.24f, 0.155f}, {}, Vec3(0.085f, 0.095f, 0.05f), pal::white},
       Part{small, {-0.07f, 0.235f, 0.18f}, {}, Vec3(0.045f, 0.055f, 0.02f), pal::ink},
       Part{small, {0.07f, 0.235f, 0.18f}, {}, Vec3(0.045f, 0.055f, 0.02f), pal::ink},
       Part{small, {0, 0.17f, 0.185f}, {}, Vec3(0.09f, 0.08f, 0.08f), skinShade},  // nose
       Part{small, {-0.05f, 0.115f, 0.165f}, {0, 0, -14}, Vec3(0.11f, 0.045f, 0.05f), tache},
       Part{small, {0.05f, 0.115f, 0.165f}, {0, 0, 14}, Vec3(0.11f, 0.045f, 0.05f), tache},
       Part{ball, {0, 0.33f, 0}, {}, Vec3(0.42f, 0.3f, 0.42f), c.helmet},
       Part{disc, {0, 0.32f, 0.02f}, {}, Vec3(0.5f, 0.035f, 0.5f), c.helmet},
       Part{disc, {0, 0.4f, 0.2f}, {90, 0, 0}, Vec3(0.1f, 0.04f, 0.1f), pal::lamp}});
  auto limb = Primitives::Capsule(0.5f, 2.0f, 8, 2);
  m.arm = look::Combine(
      "MinerArm", {Part{limb, {0, -0.2f, 0}, {}, Vec3(0.15f, 0.22f, 0.15f), c.shirt},
                   Part{limb, {0, -0.4f, 0}, {}, Vec3(0.13f, 0.14f, 0.13f), pal::skin},
                   Part{small, {0, -0.53f, 0.01f}, {}, Vec3(0.15f, 0.14f, 0.15f), pal::skin}});
  // The boot's underside is at -0.7 - 0.08 = -0.78, exactly the hip height used in
  // BuildCharacterModel, so the soles rest at the model's origin. Change the leg's length and that
  // height together.
  m.leg = look::Combine(
      "MinerLeg", {Part{limb, {0, -0.34f, 0}, {}, Vec3(0.19f, 0.33f, 0.19f), c.overalls},
                   Part{small, {0, -0.7f, 0.05f}, {}, Vec3(0.22f, 0.16f, 0.32f), pal::boots}});
  return m;
}

// Returns a reference into static storage. It stays valid when further looks are added, since
// std::map does not move its elements, and no look is ever removed.
const LimbMeshes& Limbs(Outfit outfit) {
  static const LimbMeshes worker = MakeLimbs(Outfit::Worker);
  if (outfit == Outfit::Worker) return worker;
  // One set per look the shop can give the player.
  static std::map<std::pair<std::string, std::string>, LimbMeshes> players;
  // The key holds ids, not colours, and names the same two choices that ColorsOf reads.
  const std::pair<std::string, std::string> look{
      tuning::InUse(tuning::Helmets(), tuning::kHelmetKey).id,
      tuning::InUse(tuning::Outfits(), tuning::kOutfitKey).id};
  auto it = players.find(look);
  // MakeLimbs runs only for a look not seen before; going back to an earlier helmet and outfit
  // finds the old meshes.
  if (it == players.end()) it = players.emplace(look, MakeLimbs(Outfit::Player)).first;
  return it->second;
}

// Levels outside 1 to 5 take the nearest end: level 0 gives iron, level 9 gives gold. The 4 in the
// clamp is the last index of the table, so a colour added there needs a new bound.
Color AxeHeadColor(int level) {
  static const Color colors[] = {pal::iron, look::Hex(0x9aa4ad), look::Hex(0x6fb3d9), pal::purple,
                                 pal::gold};
  return colors[std::clamp(level - 1, 0, 4)];
}

// Clamped like AxeHeadColor, with the same tie between the bound and the table's length.
Color BagColor(int level) {
  static const Color colors[] = {pal::sack, look::Hex(0x9c6b3c), look::Hex(0x5d8c4a),
                                 look::Hex(0x4a6fa5), look::Hex(0x8a4fa0)};
  return colors[std::clamp(level - 1, 0, 4)];
}

std::shared_ptr<const Mesh> AxeMesh(int level) {
  const Color head = AxeHeadColor(level);
  // The head grows by 8% a level, from 1.0 at level 1 to 1.32 at level 5, and no further. The
  // handle is not scaled, so the grip fits the hand at every level.
  const float size = 1.0f + 0.08f * static_cast<float>(std::clamp(level - 1, 0, 4));
  return look::Combine(
      "Axe",
      {Part{Primitives::Cylinder(0.5f, 1.0f, 8),
            {0, 0, 0.26f},
            {90, 0, 0},
            Vec3(0.07f, 0.62f, 0.07f),
            pal::wood},
       Part{Primitives::Box(), {0, -0.05f, 0.54f}, {}, Vec3(0.07f, 0.24f, 0.16f) * size, head},
       Part{Primitives::Box(),
            {0, -0.19f * size, 0.54f},
            {},
            Vec3(0.08f, 0.05f, 0.2f) * size,
            look::Hex(0xdfe6ea)}});
}

std::shared_ptr<const Mesh> BagMesh(int level) {
  const Color c = BagColor(level);
  // Grows as the axe head does, but here the offsets are scaled as well, so the bag keeps its
  // proportions. The rounded top sits at 0.2 * g, the upper face of the box: 0.2 at level 1, 0.264
  // at level 5.
  const float g = 1.0f + 0.08f * static_cast<float>(std::clamp(level - 1, 0, 4));
  return look::Combine(
      "Bag",
      {Part{Primitives::Box(), {0, 0, 0}, {}, Vec3(0.38f, 0.4f, 0.24f) * g, c},
       Part{Primitives::Sphere(0.5f, 8, 5), {0, 0.2f * g, 0}, {}, Vec3(0.36f, 0.18f, 0.24f) * g, c},
       Part{Primitives::Box(),
            {0, 0.12f * g, 0},
            {},
            Vec3(0.42f, 0.05f, 0.26f) * g,
            pal::woodDark}});
}

std::shared_ptr<const Mesh> GoldHeapMesh() {
  // Built on first use, then shared by the bags of workers and player whatever their level.
  static const auto mesh = [] {
    auto nugget = Primitives::Sphere(0.5f, 7, 4);
    return look::Combine("GoldHeap",
                         {Part{nugget, {0, 0, 0}, {}, Vec3(0.3f, 0.16f, 0.2f), pal::gold},
                          Part{nugget, {-0.08f, 0.07f, 0.02f}, {}, Vec3(0.14f), pal::goldDeep},
                          Part{nugget, {0.07f, 0.08f, -0.02f}, {}, Vec3(0.13f), pal::gold},
                          Part{nugget, {0.0f, 0.12f, 0.03f}, {}, Vec3(0.11f), pal::gold}});
  }();
  return mesh;
}

// The pivot is in the parent's space, so what hangs from the torso follows its lean and its bob.
GameObject& Limb(const char* name, Transform& parent, Vec3 pivot,
                 const std::shared_ptr<const Mesh>& mesh) {
  return look::Piece(name, &parent, mesh, nullptr, pivot);
}

}  // namespace

CharacterRig BuildCharacterModel(Transform& body, Outfit outfit) {
  const LimbMeshes& m = Limbs(outfit);
  CharacterRig rig;
  // A node of its own below the body, so that the figure can be scaled or hidden while the body's
  // object stays active, as BuildWorker does.
  GameObject& model = look::Node("Model", &body);
  rig.model = &model;
  Animator& anim = model.AddComponent<Animator>();
  anim.SetController(CharacterController());
  model.AddComponent<AnimatorRig>();
  CharacterView& view = model.AddComponent<CharacterView>();
  // In front of the chest, in the model's space, so it shrinks with a scaled model: a worker's
  // point is 0.88 * 0.8 = 0.704 up and ahead.
  view.hitParticlePoint = &look::Node("HitPoint", &model.transform(), Vec3(0, 0.8f, 0.8f));
  // Must sit on the same object as the Animator, since the dig clip sends its strike event to the
  // model.
  model.AddComponent<AnimationEvents>().characterView = &view;

  // Head and arms hang from the torso, but the legs hang from the model, so leaning the body while
  // running or digging does not swing the feet off the ground.
  GameObject& torso = Limb("Body", model.transform(), Vec3(0, 0.78f, 0), m.body);
  Limb("Head", torso.transform(), Vec3(0, 0.6f, 0), m.head);
  Limb("ArmL", torso.transform(), Vec3(-0.31f, 0.55f, 0), m.arm);
  GameObject& armR = Limb("ArmR", torso.transform(), Vec3(0.31f, 0.55f, 0), m.arm);
  Limb("LegL", model.transform(), Vec3(-0.12f, 0.78f, 0), m.leg);
  Limb("LegR", model.transform(), Vec3(0.12f, 0.78f, 0), m.leg);
  // Just below the centre of the hand, at -0.53 in the arm mesh, so the axe swings with the right
  // arm.
  rig.axeHolder = &look::Node("AxeHolder", &armR.transform(), Vec3(0, -0.56f, 0.02f));
  rig.bagHolder = &look::Node("BagHolder", &torso.transform(), Vec3(0, 0.3f, -0.27f));
  return rig;
}

void BuildAxe(GameObject& root, int level) {
  const auto& axes = tuning::Axes();
  // Turns a level counted from 1 into a table index, taking the nearest row for a level out of
  // range: 0 gives the first. The table must not be empty, or the clamp's bounds would cross.
  const int i = std::clamp(level, 1, static_cast<int>(axes.size())) - 1;
  root.AddComponent<ToolView>().capacity = axes[static_cast<size_t>(i)].capacity;
  // The shared name carries the clamped level, so each row asks for its own mesh and a level
  // beyond the table gets the last row's. Rows past the fifth would still look like level 5, as
  // AxeMesh clamps again.
  look::Draw(root,
             Primitives::Shared("Axe" + std::to_string(i + 1), [i] { return AxeMesh(i + 1); }),
             nullptr);
}

// Same level handling as BuildAxe, and the same need for a table with at least one row.
void BuildBag(GameObject& root, int level) {
  const auto& bags = tuning::Bags();
  const int i = std::clamp(level, 1, static_cast<int>(bags.size())) - 1;
  look::Draw(root,
             Primitives::Shared("Bag" + std::to_string(i + 1), [i] { return BagMesh(i + 1); }),
             nullptr);
  BagView& bag = root.AddComponent<BagView>();
  bag.capacity = bags[static_cast<size_t>(i)].capacity;
  GameObject& heap =
      look::Piece("Gold", &root.transform(), GoldHeapMesh(), nullptr, Vec3(0, 0.3f, 0.0f));
  // The view keeps a pointer to the heap, which is a child of the bag and so moves with it.
  bag.gold = &heap;
}

void BuildWorker(GameObject& root) {
  WireWorker(root);
  CharacterRig rig = BuildCharacterModel(root.transform(), Outfit::Worker);
  // A little smaller than the player's miner; the figure keeps to the lane of what it does.
  rig.model->transform().SetLocalScale(Vec3(0.88f));
  // Hidden until its first walk (WorkerLaneView): made switched off, it is never switched on at
  // the end of the build only to be switched off again as the lane view wakes.
  rig.model->SetActive(false);
  WorkerLaneView& lane = root.AddComponent<WorkerLaneView>();
  lane.model = rig.model;
  // The layout's table must hold at least as many lanes as the view, whose size sets the loop.
  for (size_t i = 0; i < lane.lanes.size(); ++i) lane.lanes[i] = layout::kWorkerLanes[i];
  // Under the model, not the root, so it is hidden along with the figure and scaled by 0.88 too.
  look::Shadow(&rig.model->transform(), Vec2(1.5f, 1.3f));
  GameObject& axe = look::Node("WorkerAxe", &rig.axeHolder->transform());
  // A worker's yield is one constant and does not come from the axe table; his axe keeps the level
  // 1 look.
  axe.AddComponent<ToolView>().capacity = tuning::kWorkerAxeYield;
  static const auto axeMesh = AxeMesh(1);
  look::Draw(axe, axeMesh, nullptr);
  GameObject& bag = look::Node("WorkerBag", &rig.bagHolder->transform());
  static const auto bagMesh = BagMesh(1);
  look::Draw(bag, bagMesh, nullptr);
  BagView& b = bag.AddComponent<BagView>();
  // Starts at the first row of the worker abilities, so that table must not be empty.
  b.capacity = static_cast<float>(tuning::WorkerAbilities().front().capacity);
  b.gold = &look::Piece("Gold", &bag.transform(), GoldHeapMesh(), nullptr, Vec3(0, 0.3f, 0));
}

GameObject& BuildPlayer(Transform* parent, const Vec3& position, VirtualJoystick* joystick,
                        GoldLoaderView* gauge) {
  GameObject& root = look::Node("Player", parent, position);
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  // Without this, contacts could tip the capsule over.
  rb.freezeRotation = true;
  rb.constraints = kFreezeRotation;
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>();
  capsule.radius = 0.35f;
  capsule.height = 1.8f;
  // Half the height, so the capsule spans 0 to 1.8 and its foot meets the soles at the root's
  // origin. A new height needs a new centre.
  capsule.center = Vec3(0, 0.9f, 0);
  SelfPlayerView& self = WirePlayer(root, {.body = &rb, .joystick = joystick, .gauge = gauge});
  self.miningSpeed = tuning::kPlayerMiningSpeed;
  PlayerView& body = *self.playerView;
  body.moveSpeed = tuning::kPlayerMoveSpeed;
  body.rotationSpeed = tuning::kPlayerRotationSpeed;
  body.hitDistance = tuning::kForwardRayLength;
  // The climbing part may be absent, hence the test.
  if (body.climbView) body.climbView->catchDistance = tuning::kLadderCatchReach;
  CharacterRig rig = BuildCharacterModel(root.transform(), Outfit::Player);
  // Dresses the miner with the saved axe and bag each time it is switched on; after the body,
  // which takes them as its own.
  SkinUpdateView& skin = root.AddComponent<SkinUpdateView>();
  // No axe or bag is built here; the skin view receives the places to hang them.
  skin.axeHolderPoint = rig.axeHolder;
  skin.bagHolderPoint = rig.bagHolder;
  // The shadow stays on the ground when he climbs, fading as he goes up or down the column.
  SpriteRenderer& shadow = look::Shadow(&root.transform(), Vec2(1.6f, 1.4f));
  GroundShadow& ground = shadow.gameObject().AddComponent<GroundShadow>();
  ground.groundMask = Physics::Mask({0, Layers::ColumnGround});
  // Position and opacity are taken from the shadow as look::Shadow made it, so this has to follow
  // that call, and a change to the shadow's defaults carries over here.
  ground.offset = shadow.transform().localPosition();
  ground.opacity = shadow.color.w;
  return root;
}

}  // namespace content
