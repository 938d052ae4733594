/*
 * Builds the mine's surface. Most helpers merge blocks and primitives into one mesh each;
 * BuildSurface hangs these under the root, adds colliders, trigger spots and animations, and hands
 * the finished objects to the wiring functions. The starting shaft has to exist first, since the
 * top ladder is wired to it. What the caller needs comes back as pointers in SurfaceParts. Meshes,
 * nodes and animation curves share heights and names, which have to change together.
 */
#include "content/surface.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/layout.h"
#include "content/look.h"
#include "content/wiring.h"
#include "core/constants.h"
#include "mine/selling_point_view.h"
#include "mine/shaft_view.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "toolkit/stay_on_screen.h"
#include "upgrades/coin_effect.h"

using namespace eng;
using look::Block;
using look::Part;
namespace pal = look::pal;
namespace L = content::layout;

namespace content {

namespace {

// The ground's layers stack up from here to y 0, and the soil fills what the others leave, so this
// has to stay below -1.25: 0.9 of rock plus 0.35 of grass.
constexpr float kGroundBottom =
    ShaftPlacement::kFirstY + L::kCaveHeight;  // the starting shaft's ceiling

// Each call adds another collider, so one object can carry several, as the ground does with its
// floor and four walls. The size is the full extent, not half.
void AddBox(GameObject& o, Vec3 center, Vec3 size, bool trigger = false) {
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.center = center;
  c.size = size;
  c.isTrigger = trigger;
}

// The ground from grass down to the starting shaft's ceiling, with the two holes.
std::shared_ptr<const Mesh> GroundMesh() {
  // The edges have to run lx0, lx1, fx0, fx1 from low to high x: the layers fill the stretches
  // before, between and after the two openings, and another order would make them overlap.
  const float lx0 = L::kLadderX - L::kLadderHalfWidth, lx1 = L::kLadderX + L::kLadderHalfWidth;
  const float fx0 = L::kLiftX - L::kLiftHalfWidth, fx1 = L::kLiftX + L::kLiftHalfWidth;
  const float back = -6.0f, front = L::kFront;
  std::vector<Part> p;
  // Each layer in blocks of varying shade, open in front of the two columns so the climb and the
  // lift's ride show from the surface down to the starting shaft.
  uint32_t seed = 5;
  auto layer = [&](float y0, float y1, const Color& c, float frontZ, float vary) {
    // These three runs reach forward to frontZ, while the two blocks behind the openings stop at
    // kBack. Over the three layers, seed++ hands out nine different seeds, 5 to 13, the same ones
    // on each build.
    look::Blocks(p, {-L::kGroundReach, y0, back}, {lx0, y1, frontZ}, c, 1.6f, vary, seed++);
    look::Blocks(p, {lx1, y0, back}, {fx0, y1, frontZ}, c, 1.6f, vary, seed++);
    look::Blocks(p, {fx1, y0, back}, {L::kGroundReach, y1, frontZ}, c, 1.6f, vary, seed++);
    p.push_back(Block({lx0, y0, back}, {lx1, y1, L::kBack}, c));
    p.push_back(Block({fx0, y0, back}, {fx1, y1, L::kBack}, c));
  };
  layer(kGroundBottom, kGroundBottom + 0.9f, pal::rockMid, front, 0.08f);
  layer(kGroundBottom + 0.9f, -0.35f, pal::soil, front, 0.07f);
  layer(-0.35f, 0.0f, pal::grass, front + 0.02f, 0.03f);
  // The columns' back walls, darker the deeper they go.
  for (float x0 : {lx0, fx0}) {
    const float x1 = x0 == lx0 ? lx1 : fx1;
    p.push_back(look::Gradient({x0, kGroundBottom, L::kBack - 0.02f}, {x1, 0.0f, L::kBack},
                               look::Hex(0x3a281d), pal::soilDark, 1));
  }
  // Planks across the two openings, and a path of packed earth from the entrance to the lift.
  for (auto [x0, x1, z0] :
       {std::tuple{lx0, lx1, L::kLadderHoleFront}, std::tuple{fx0, fx1, L::kLiftHoleFront}}) {
    p.push_back(Block({x0, -0.1f, z0}, {x1, 0.02f, front + 0.02f}, pal::wood));
    // Dark seams every 0.45, starting 0.3 in from the hole's edge. They stand 0.005 above the
    // planks and 0.01 below them, so the faces don't coincide and flicker.
    for (float z = z0 + 0.3f; z < front; z += 0.45f)
      p.push_back(Block({x0, -0.11f, z - 0.02f}, {x1, 0.025f, z + 0.02f}, pal::woodDark));
  }
  const Color path = look::Hex(0xd8b07a);
  // The path comes in three pieces that break off at the openings, so it doesn't roof over the
  // holes; its top is level with the planks at 0.02.
  p.push_back(Block({-1.4f, 0.0f, -0.15f}, {lx0, 0.02f, 0.95f}, path));
  p.push_back(Block({lx1, 0.0f, -0.15f}, {fx0, 0.02f, 0.95f}, path));
  p.push_back(Block({fx1, 0.0f, -0.15f}, {L::kCartX + 1.0f, 0.02f, 0.95f}, path));
  return look::Combine("Ground", p);
}

// The lift's head: four posts, cross beams and the wheel the rope runs over.
std::shared_ptr<const Mesh> HeadMesh() {
  const float w = 0.8f, h = L::kHeadHeight;
  std::vector<Part> p;
  for (float x : {-w, w})
    for (float z : {-w, w})
      p.push_back(Block({x - 0.09f, 0, z - 0.09f}, {x + 0.09f, h, z + 0.09f}, pal::woodDark));
  p.push_back(Block({-w - 0.1f, h - 0.15f, -w - 0.1f}, {w + 0.1f, h + 0.05f, w + 0.1f}, pal::wood));
  p.push_back(Block({-w, 2.2f, -w - 0.08f}, {w, 2.35f, -w + 0.08f}, pal::wood));
  // Turning by 90 degrees about z lays the cylinder's axis along x, so the wheel is 0.8 across and
  // 0.12 thick. Its lowest point, h + 0.45 - 0.4, just touches the top beam at h + 0.05.
  p.push_back(Part{Primitives::Cylinder(0.5f, 1.0f, 14),
                   {0, h + 0.45f, 0},
                   {0, 0, 90},
                   Vec3(0.8f, 0.12f, 0.8f),
                   pal::iron});
  p.push_back(Block({-0.06f, h, -0.3f}, {0.06f, h + 0.5f, 0.3f}, pal::ironDark));
  return look::Combine("LiftHead", p);
}

std::shared_ptr<const Mesh> CartBodyMesh() {
  std::vector<Part> p;
  p.push_back(Block({-0.7f, 0.0f, -0.45f}, {0.7f, 0.12f, 0.45f}, pal::ironDark));
  p.push_back(Block({-0.7f, 0.12f, -0.45f}, {0.7f, 0.8f, -0.35f}, pal::iron));
  p.push_back(Block({-0.7f, 0.12f, 0.35f}, {0.7f, 0.8f, 0.45f}, pal::iron));
  p.push_back(Block({-0.7f, 0.12f, -0.45f}, {-0.6f, 0.8f, 0.45f}, pal::iron));
  p.push_back(Block({0.6f, 0.12f, -0.45f}, {0.7f, 0.8f, 0.45f}, pal::iron));
  // This slab spans the whole top, not just a rim, so the bucket is closed at 0.8. The gold shows
  // because its heap, centred at 0.72 and rising 0.225 above that, reaches 0.945.
  p.push_back(Block({-0.72f, 0.7f, -0.47f}, {0.72f, 0.8f, 0.47f}, pal::ironDark));
  return look::Combine("Cart", p);
}

// Holds what stays still while the cart tips: wheels, chassis and rails. The chassis ends at y
// 0.42, the height at which BuildSurface puts the Cart node, so the two have to agree.
std::shared_ptr<const Mesh> CartBaseMesh() {
  std::vector<Part> p;
  auto wheel = Primitives::Cylinder(0.5f, 1.0f, 12);
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.5f, 0.5f})
      p.push_back(Part{wheel, {x, 0.22f, z}, {90, 0, 0}, Vec3(0.44f, 0.08f, 0.44f), pal::ink});
  p.push_back(Block({-0.6f, 0.3f, -0.35f}, {0.6f, 0.42f, 0.35f}, pal::woodDark));
  p.push_back(Block({-1.6f, 0.0f, -0.58f}, {1.6f, 0.06f, -0.5f}, pal::iron));  // rails
  p.push_back(Block({-1.6f, 0.0f, 0.5f}, {1.6f, 0.06f, 0.58f}, pal::iron));
  return look::Combine("CartBase", p);
}

std::shared_ptr<const Mesh> HeapMesh() {
  auto nugget = Primitives::Sphere(0.5f, 8, 5);
  return look::Combine("CartGold",
                       {Part{nugget, {0, 0, 0}, {}, Vec3(1.2f, 0.45f, 0.8f), pal::gold},
                        Part{nugget, {-0.3f, 0.16f, 0.1f}, {}, Vec3(0.35f), pal::goldDeep},
                        Part{nugget, {0.25f, 0.18f, -0.1f}, {}, Vec3(0.3f), pal::gold}});
}

std::shared_ptr<const Mesh> CoinMesh() {
  return look::Combine("Coin", {Part{Primitives::Cylinder(0.5f, 1.0f, 14),
                                     {},
                                     {90, 0, 0},
                                     Vec3(0.34f, 0.06f, 0.34f),
                                     pal::gold},
                                Part{Primitives::Cylinder(0.5f, 1.0f, 14),
                                     {},
                                     {90, 0, 0},
                                     Vec3(0.24f, 0.07f, 0.24f),
                                     pal::goldDeep}});
}

// A flat pad on the ground marking a spot, with a signpost.
// The sign stands beside the pad on the screen's right (world -x), or on its left for `signLeft`.
void Spot(Transform* parent, const char* name, float x, float z, const Color& c, int layer,
          const char* sign, bool signLeft = false) {
  GameObject& spot = look::Piece(
      name, parent,
      look::Combine("Pad", {Block({-0.65f, 0, -0.5f}, {0.65f, 0.04f, 0.5f}, c),
                            Block({-0.5f, 0.04f, -0.36f}, {0.5f, 0.05f, 0.36f}, pal::white)}),
      nullptr, Vec3(x, 0.0f, z));
  spot.SetLayer(layer);
  // The trigger is as wide as the pad but 1.6 deep against the pad's 1.0, so it also catches a
  // miner up to 0.3 in front of the pad or behind it.
  AddBox(spot, {0, 0.6f, 0}, {1.3f, 1.2f, 1.6f}, true);
  GameObject& post = look::Piece(
      "Sign", &spot.transform(),
      look::Combine("Signpost", {Block({-0.05f, 0, -0.05f}, {0.05f, 1.5f, 0.05f}, pal::woodDark),
                                 Block({-0.6f, 1.2f, -0.04f}, {0.6f, 1.75f, 0.04f}, pal::wood)}),
      nullptr, Vec3(signLeft ? 0.95f : -0.95f, 0, 0.55f));
  look::Label(&post.transform(), "Text", sign, Vec3(0, 1.48f, 0.06f), 0.3f, pal::white);
}

std::shared_ptr<const Mesh> ScenerySkyline() {
  std::vector<Part> p;
  auto hill = Primitives::Sphere(0.5f, 14, 8);
  // Flattened spheres sunk partly below y 0, so that their caps show as hills: this one, 7 high
  // about y -1, tops out at 2.5. All four lie behind the ground's back edge.
  p.push_back(Part{hill, {-9, -1.0f, -14}, {}, Vec3(18, 7, 8), look::Hex(0x79b34a)});
  p.push_back(Part{hill, {8, -1.5f, -15}, {}, Vec3(22, 8, 8), look::Hex(0x6ea843)});
  p.push_back(Part{hill, {-1, -2.0f, -22}, {}, Vec3(34, 12, 8), look::Hex(0x9cc76a)});
  p.push_back(Part{hill, {16, -2.0f, -20}, {}, Vec3(20, 10, 8), look::Hex(0x86bb58)});
  auto cone = Primitives::Cone(0.5f, 1.0f, 8);
  auto trunk = Primitives::Cylinder(0.5f, 1.0f, 6);
  const Vec3 trees[] = {{-6.8f, 0, -2.3f}, {-4.2f, 0, -2.6f}, {2.6f, 0, -2.4f},
                        {7.6f, 0, -2.2f},  {-8.8f, 0, -4.0f}, {9.3f, 0, -3.6f}};
  for (const Vec3& t : trees) {
    p.push_back(Part{trunk, t + Vec3(0, 0.35f, 0), {}, Vec3(0.22f, 0.7f, 0.22f), pal::woodDark});
    p.push_back(Part{cone, t + Vec3(0, 1.4f, 0), {}, Vec3(1.3f, 1.8f, 1.3f), pal::grassDark});
    p.push_back(Part{cone, t + Vec3(0, 2.2f, 0), {}, Vec3(0.9f, 1.3f, 0.9f), look::Hex(0x5e9134)});
  }
  // The miners' shed behind the entrance.
  p.push_back(Block({-3.4f, 0, -2.9f}, {-1.2f, 1.6f, -1.9f}, look::Hex(0xb5764a)));
  p.push_back(Part{Primitives::Cone(0.5f, 1.0f, 4),
                   {-2.3f, 2.05f, -2.4f},
                   {0, 45, 0},
                   Vec3(3.0f, 0.9f, 1.6f),
                   pal::red});
  p.push_back(Block({-2.5f, 0, -1.92f}, {-2.0f, 1.0f, -1.88f}, pal::woodDark));
  // The entrance frame over the ladder.
  const float x = L::kLadderX;
  p.push_back(Block({x - 0.62f, 0, -1.5f}, {x - 0.5f, 2.2f, -1.38f}, pal::woodDark));
  p.push_back(Block({x + 0.5f, 0, -1.5f}, {x + 0.62f, 2.2f, -1.38f}, pal::woodDark));
  p.push_back(Block({x - 0.8f, 2.1f, -1.52f}, {x + 0.8f, 2.35f, -1.36f}, pal::wood));
  return look::Combine("Scenery", p);
}

// Kept apart from the scenery mesh because BuildSurface gives the clouds an unlit material of
// their own; each cloud is three overlapping puffs around one point.
std::shared_ptr<const Mesh> Clouds() {
  auto puff = Primitives::Sphere(0.5f, 10, 6);
  std::vector<Part> p;
  const Vec3 at[] = {{-5, 9, -12}, {4, 11, -14}, {9, 7.5f, -11}, {-9, 12.5f, -15}};
  for (const Vec3& c : at) {
    p.push_back(Part{puff, c, {}, Vec3(2.6f, 1.1f, 1.2f), pal::white});
    p.push_back(Part{puff, c + Vec3(1.1f, 0.3f, 0.1f), {}, Vec3(1.8f, 1.2f, 1.1f), pal::white});
    p.push_back(Part{puff, c + Vec3(-1.0f, 0.1f, 0.1f), {}, Vec3(1.6f, 0.9f, 1.0f), pal::white});
  }
  return look::Combine("Clouds", p);
}

}  // namespace

// Returns the outermost node, which stays at the given spot whatever the raise. A trigger that the
// caller puts on it is therefore down where the miner walks, even when the arrow hangs higher.
GameObject& HintMarker(Transform* parent, const char* name, const Vec3& at, const char* caption,
                       float raise) {
  GameObject& hint = look::Node(name, parent, at);
  // The raise needs a node of its own because the bob writes the arrow's local position outright,
  // and a raise applied to the arrow itself would be overwritten. A raise of 0 or less adds no
  // stand.
  GameObject& stand =
      raise > 0.0f ? look::Node("Stand", &hint.transform(), Vec3(0, raise, 0)) : hint;
  // Low enough that the caption stays under a shaft's ceiling as the arrow bobs.
  GameObject& arrow = look::Node("Arrow", &stand.transform(), Vec3(0, 2.0f, 0));
  SpriteRenderer& sprite = arrow.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprites::Get("arrow_down");
  sprite.color = pal::gold;
  sprite.size = Vec2(0.8f);
  sprite.billboard = true;
  // The arrow points at the spot; its caption keeps clear of the screen's edges.
  look::Label(&arrow.transform(), "Caption", caption, Vec3(0, 0.65f, 0), 0.36f, pal::white, true)
      .gameObject()
      .AddComponent<StayOnScreen>();
  // One clip serves all markers. Its curve finds the arrow by name, so a renamed node would no
  // longer bob, and equal first and last keys keep the loop from jumping. At the top the caption
  // sits at 2.25 + 0.65 = 2.9 above the stand.
  static const auto bob = [] {
    auto clip = std::make_shared<AnimationClip>("Bob", 1.0f, true);
    clip->AddCurve("Arrow", CurveProperty::LocalPosition,
                   {{0.0f, {0, 2.0f, 0}}, {0.5f, {0, 2.25f, 0}}, {1.0f, {0, 2.0f, 0}}},
                   CurveInterpolation::Smooth);
    return std::shared_ptr<const AnimationClip>(clip);
  }();
  Animation& anim = stand.AddComponent<Animation>();
  anim.clip = bob;
  return hint;
}

SurfaceParts BuildSurface(GameObject& root, ShaftView& startingShaft) {
  SurfaceParts parts;
  Transform* t = &root.transform();
  GameObject& ground = look::Piece("Ground", t, GroundMesh());
  const float depth = L::kFront - L::kBack, middle = 0.5f * (L::kFront + L::kBack);
  // The floor's top face lies at y 0. It has no gaps for the openings, so a walker doesn't fall
  // in, and it goes 1 unit past the side walls' centres.
  AddBox(ground, {(L::kSurfaceLeft + L::kSurfaceRight) * 0.5f, -0.2f, middle},
         {L::kSurfaceRight - L::kSurfaceLeft + 2.0f, 0.4f, depth + 0.2f});
  AddBox(ground, {0, 2, -0.5f}, {L::kRight - L::kLeft, 4, 0.1f});  // off the holes
  AddBox(ground, {0, 2, L::kFront + 0.05f}, {L::kRight - L::kLeft, 4, 0.1f});
  AddBox(ground, {L::kSurfaceLeft, 2, middle}, {0.1f, 4, depth + 0.2f});
  AddBox(ground, {L::kSurfaceRight, 2, middle}, {0.1f, 4, depth + 0.2f});
  look::Piece("Scenery", t, ScenerySkyline());
  look::Piece("Clouds", t, Clouds(), look::Mat(pal::white, Shader::Unlit));

  // The top of the ladder column: stepping off here puts the miner at the surface.
  GameObject& ladder = look::Node("TopLadder", t);
  ladder.SetLayer(Layers::Ladder);
  // The ladder's box runs from here up to y 6, its centre being the mean of both ends and its
  // height their difference. It thus also reaches a miner standing at the surface.
  const float bottom = ShaftPlacement::kFirstY + ShaftPlacement::kSpacing - 0.5f;
  AddBox(ladder, {L::kLadderX, (bottom + 6.0f) * 0.5f, L::kLadderZ},
         {L::kLadderCatch, 6.0f - bottom, 0.4f});
  GameObject& climbStart = look::Node("ClimbStart", t, {L::kLadderX, -0.9f, L::kClimbZ});
  GameObject& climbEnd = look::Node("ClimbEnd", t, L::kStepOff);
  parts.topLadder = &WireLadder(ladder, climbStart, climbEnd, startingShaft, true);

  GameObject& head = look::Piece("LiftHead", t, HeadMesh(), nullptr, {L::kLiftX, 0, L::kLiftZ});
  parts.headTop = &look::Node("Wheel", &head.transform(), Vec3(0, L::kHeadHeight + 0.45f, 0));

  // The lift's unloading spot, and the two upgrade spots: the lift's past the unloading spot, the
  // axe and bag's on the other side of the ladder.
  Spot(t, "UnloadSpot", L::kUnloadX, L::kUnloadZ, pal::goldDeep, Layers::LiftUnload, "UNLOAD");
  // Both upgrade signs stand on their pad's inner side: the lift's clear of the cart, the axe and
  // bag's clear of the screen's right edge on a tall narrow screen.
  Spot(t, "AxeBagUpgrade", L::kAxeBagSpotX, 0.45f, pal::blue, Layers::AxeBagUpgrade, "AXE & BAG",
       true);
  Spot(t, "LiftUpgrade", L::kLiftSpotX, 0.45f, pal::purple, Layers::LiftUpgrade, "LIFT", true);

  // The selling point: the cart on its rails, tipping a second after each sale.
  GameObject& sp = look::Node("SellingPoint", t, {L::kCartX, 0, L::kCartZ});
  look::Shadow(&sp.transform(), Vec2(3.2f, 2.6f), 0.5f, Vec3(0.2f, 0.02f, 0.5f));
  look::Piece("Rails", &sp.transform(), CartBaseMesh());
  GameObject& cart = look::Node("Cart", &sp.transform(), Vec3(0, 0.42f, 0));
  cart.AddComponent<CartView>();
  GameObject& bucket = look::Piece("Body", &cart.transform(), CartBodyMesh());
  // The heap hangs from the body and the glint from the heap, so the gold tips with the bucket,
  // and the glint disappears when the heap is hidden.
  GameObject& full =
      look::Piece("FullCart", &bucket.transform(), HeapMesh(), nullptr, Vec3(0, 0.72f, 0));
  look::Glint(&full.transform(), Vec3(0.2f, 0.3f, 0.3f), 0.6f);
  full.SetActive(false);
  // Over by 0.35 seconds, held until 0.8, upright again at 1.4. The curve looks for a child called
  // Body, so the bucket turns while wheels and rails stay still; ending at zero leaves it level
  // for the next sale.
  static const auto tip = [] {
    auto clip = std::make_shared<AnimationClip>("Tip", 1.4f, false);
    clip->AddCurve(
        "Body", CurveProperty::LocalEulerAngles,
        {{0.0f, {0, 0, 0}}, {0.35f, {0, 0, -28}}, {0.8f, {0, 0, -28}}, {1.4f, {0, 0, 0}}},
        CurveInterpolation::Smooth);
    return std::shared_ptr<const AnimationClip>(clip);
  }();
  Animation& anim = cart.AddComponent<Animation>();
  anim.clip = tip;
  // The tip has to wait for a sale, so it may not start with the scene as the marker's bob does.
  anim.playAutomatically = false;
  GameObject& cartPoint = look::Node("CartPoint", &sp.transform(), Vec3(0, 1.3f, 0));
  parts.soldPoint = &look::Node("SoldPoint", &sp.transform(), Vec3(-0.6f, 2.4f, 1.0f));

  GameObject& burst = look::Node("CoinEffect", &sp.transform(), Vec3(0, 1.4f, 0.8f));
  Tovimark::CoinEffect& coins = burst.AddComponent<Tovimark::CoinEffect>();
  static const auto coinMesh = CoinMesh();
  // Eight coins are built up front, hidden, and listed in the effect, all sharing one static mesh.
  for (int i = 0; i < 8; ++i) {
    // Unlit: the coins read as bright gold however they turn toward the light.
    GameObject& c = look::Piece("Coin" + std::to_string(i), &burst.transform(), coinMesh,
                                look::Mat(pal::white, Shader::Unlit));
    c.SetActive(false);
    coins.coins.emplace_back(&c);
  }
  coins.localEndPoint = &look::Node("LocalEnd", &burst.transform());
  burst.SetActive(false);
  parts.coinEffect = &burst;

  // Shown when a full lift arrives after the first tutorial cycle; walking into it hides it.
  GameObject& hint =
      HintMarker(t, "SellHint", {L::kUnloadX, 0, L::kUnloadZ}, "SELL!", kSellHintRaise);
  hint.SetLayer(Layers::Tutorial);
  // Same place and size as the unloading spot's trigger, so the miner who walks in to unload
  // touches the hint as well.
  AddBox(hint, {0, 0.6f, 0}, {1.3f, 1.2f, 1.6f}, true);
  hint.SetActive(false);
  // Comes after the objects above because it is given references to them. The named fields have to
  // keep the order in which the struct declares them, or the code doesn't compile.
  parts.sellingPoint = &WireSellingPoint(sp, {.cartPoint = cartPoint,
                                              .fullCart = full,
                                              .coinEffect = burst,
                                              .cartAnimation = anim,
                                              .sellHint = hint});
  return parts;
}

}  // namespace content
