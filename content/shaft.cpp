#include "content/shaft.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/gold_flight.h"
#include "content/layout.h"
#include "content/look.h"
#include "content/tuning.h"
#include "content/wiring.h"
#include "core/constants.h"
#include "mine/gold_effect_view.h"
#include "mine/shaft_rig_culling.h"
#include "mine/shaft_view.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "toolkit/screen_anchor.h"

using namespace eng;
using look::Block;
using look::Part;
namespace pal = look::pal;
namespace L = content::layout;

namespace content {

namespace {

struct Strata {
  std::array<Color, 3> layers;  // deepest first
  Color floor, wall, rock;
};

Strata StrataOf(int variant) {
  if (variant % 2 == 1)
    return Strata{{look::Hex(0x7a4a35), look::Hex(0x94603f), look::Hex(0xae7a4e)},
                  look::Hex(0xc4925f),
                  look::Hex(0x4a3026),
                  look::Hex(0x8a5a40)};
  return Strata{
      {pal::rockDark, pal::rockMid, pal::soil}, look::Hex(0xc9a06a), pal::cave, pal::rockMid};
}

// The floor slab pieces around the ladder's and the lift's holes, between y0 and y1, in blocks
// of varying shade. With `open` the two columns are cut away in front too, so a climber and the
// lift show all the way between floors.
void SlabLayer(std::vector<Part>& out, float y0, float y1, const Color& c, bool open,
               uint32_t seed) {
  const float lx0 = L::kLadderX - L::kLadderHalfWidth, lx1 = L::kLadderX + L::kLadderHalfWidth;
  const float fx0 = L::kLiftX - L::kLiftHalfWidth, fx1 = L::kLiftX + L::kLiftHalfWidth;
  look::Blocks(out, {L::kLeft, y0, L::kBack}, {lx0, y1, L::kFront}, c, 1.4f, 0.07f, seed);
  if (!open) out.push_back(Block({lx0, y0, L::kLadderHoleFront}, {lx1, y1, L::kFront}, c));
  look::Blocks(out, {lx1, y0, L::kBack}, {fx0, y1, L::kFront}, c, 1.4f, 0.07f, seed + 1);
  if (!open) out.push_back(Block({fx0, y0, L::kLiftHoleFront}, {fx1, y1, L::kFront}, c));
  look::Blocks(out, {fx1, y0, L::kBack}, {L::kRight, y1, L::kFront}, c, 1.4f, 0.07f, seed + 2);
}

// Planks bridging the open columns at floor level, where the miners walk over them.
void Bridges(std::vector<Part>& out, float y) {
  const float lx0 = L::kLadderX - L::kLadderHalfWidth, lx1 = L::kLadderX + L::kLadderHalfWidth;
  const float fx0 = L::kLiftX - L::kLiftHalfWidth, fx1 = L::kLiftX + L::kLiftHalfWidth;
  for (auto [x0, x1, z0] :
       {std::tuple{lx0, lx1, L::kLadderHoleFront}, std::tuple{fx0, fx1, L::kLiftHoleFront}}) {
    out.push_back(Block({x0, y - 0.1f, z0}, {x1, y, L::kFront}, pal::wood));
    for (float z = z0 + 0.3f; z < L::kFront; z += 0.45f)
      out.push_back(Block({x0, y - 0.11f, z - 0.02f}, {x1, y + 0.005f, z + 0.02f}, pal::woodDark));
  }
}

// Darkening where surfaces meet the floor: along the back wall and, in blocks between the holes,
// on the floor in front of it.
void FloorContact(std::vector<Part>& out, const Color& floor, const Color& wall) {
  const Color dark = Color(Vec3(floor) * 0.55f, 1.0f);
  const float lx0 = L::kLadderX - L::kLadderHalfWidth, lx1 = L::kLadderX + L::kLadderHalfWidth;
  const float fx0 = L::kLiftX - L::kLiftHalfWidth, fx1 = L::kLiftX + L::kLiftHalfWidth;
  for (auto [x0, x1] : {std::pair{L::kLeft, lx0}, std::pair{lx1, fx0}, std::pair{fx1, L::kRight}})
    out.push_back(
        look::Gradient({x0, -0.05f, L::kBack}, {x1, 0.006f, L::kBack + 0.8f}, dark, floor, 2));
  out.push_back(look::Gradient({L::kLeft, 0.0f, L::kBack - 0.19f},
                               {L::kRight, 0.8f, L::kBack + 0.01f}, Color(Vec3(wall) * 0.45f, 1.0f),
                               wall, 1));
}

void LadderRungs(std::vector<Part>& out, float y0, float y1) {
  const float x = L::kLadderX, z = L::kLadderZ + 0.15f;
  out.push_back(Block({x - 0.38f, y0, z - 0.05f}, {x - 0.3f, y1, z + 0.05f}, pal::woodDark));
  out.push_back(Block({x + 0.3f, y0, z - 0.05f}, {x + 0.38f, y1, z + 0.05f}, pal::woodDark));
  for (float y = y0 + 0.2f; y < y1 - 0.05f; y += 0.4f)
    out.push_back(
        Block({x - 0.3f, y - 0.035f, z - 0.04f}, {x + 0.3f, y + 0.035f, z + 0.04f}, pal::wood));
}

// Everything of a shaft that never moves, as one mesh.
std::shared_ptr<const Mesh> ShaftMesh(int variant) {
  const Strata s = StrataOf(variant);
  const float h = L::kCaveHeight, slab = L::kSlab;
  std::vector<Part> p;
  // Rock between this floor and the shaft below, in three strata, then the floor's top; open in
  // front of the ladder and the lift, with planks across at the floor.
  const uint32_t seed = 17u * static_cast<uint32_t>(variant);
  SlabLayer(p, -slab, -slab + 0.55f, s.layers[0], true, seed);
  SlabLayer(p, -slab + 0.55f, -slab + 1.1f, s.layers[1], true, seed + 3);
  SlabLayer(p, -slab + 1.1f, -0.12f, s.layers[2], true, seed + 6);
  SlabLayer(p, -0.12f, 0.0f, s.floor, true, seed + 9);
  Bridges(p, 0.0f);
  FloorContact(p, s.floor, s.wall);
  // The cave's back wall, with darker seams; it reaches down behind the floor's holes, which
  // the camera looks down through.
  p.push_back(Block({L::kLeft, -slab, L::kBack - 0.2f}, {L::kRight, h, L::kBack}, s.wall));
  p.push_back(
      Block({L::kLeft, 1.2f, L::kBack - 0.05f}, {L::kRight, 1.35f, L::kBack}, look::Hex(0x33241b)));
  p.push_back(
      Block({L::kLeft, 2.6f, L::kBack - 0.05f}, {L::kRight, 2.7f, L::kBack}, look::Hex(0x33241b)));
  // Timber supports with lamps.
  for (float x : {-1.2f, 3.2f}) {
    p.push_back(
        Block({x - 0.11f, 0, L::kBack + 0.05f}, {x + 0.11f, h, L::kBack + 0.27f}, pal::woodDark));
    p.push_back(
        Block({x - 0.18f, 2.2f, L::kBack + 0.27f}, {x + 0.18f, 2.45f, L::kBack + 0.4f}, pal::lamp));
  }
  p.push_back(
      Block({-2.6f, h - 0.28f, L::kBack + 0.05f}, {L::kRight, h, L::kBack + 0.3f}, pal::woodDark));
  // Beyond the lift the cave ends in rock.
  p.push_back(Block({L::kLiftX + 1.0f, 0, L::kBack}, {L::kRight, h, L::kFront}, s.layers[1]));
  p.push_back(
      Block({L::kLiftX + 1.0f, h - 1.2f, L::kBack}, {L::kRight, h, L::kFront}, s.layers[2]));
  // The ladder through this shaft, from the floor of the cave below to this ceiling.
  LadderRungs(p, -slab, h);
  // The lift's guide rails.
  for (float dx : {-0.78f, 0.78f})
    p.push_back(Block({L::kLiftX + dx - 0.05f, -slab, L::kLiftZ - 0.05f},
                      {L::kLiftX + dx + 0.05f, h, L::kLiftZ + 0.05f}, pal::ironDark));
  // Loose stones on the floor.
  auto stone = Primitives::Sphere(0.5f, 6, 4);
  p.push_back(Part{stone, {-1.9f, 0.05f, 1.1f}, {0, 30, 0}, Vec3(0.4f, 0.22f, 0.3f), s.rock});
  p.push_back(Part{stone, {1.4f, 0.04f, 1.25f}, {0, 70, 0}, Vec3(0.3f, 0.16f, 0.26f), s.rock});
  return look::Combine("Shaft", p);
}

// The diggable rock: a layered mass ending in the rock face, with gold veins showing.
std::shared_ptr<const Mesh> RockMesh(int variant) {
  const Strata s = StrataOf(variant);
  const float h = L::kCaveHeight, face = L::kRockFace;
  std::vector<Part> p;
  const uint32_t seed = 101u + 13u * static_cast<uint32_t>(variant);
  look::Blocks(p, {L::kLeft, 0.4f, L::kBack}, {face, 1.1f, L::kFront}, s.layers[0], 1.1f, 0.09f,
               seed);
  look::Blocks(p, {L::kLeft, 1.1f, L::kBack}, {face - 0.25f, 2.3f, L::kFront}, s.layers[1], 1.1f,
               0.09f, seed + 1);
  look::Blocks(p, {L::kLeft, 2.3f, L::kBack}, {face - 0.55f, h, L::kFront}, s.layers[2], 1.1f,
               0.09f, seed + 2);
  // The foot of the mass darkens where it meets the floor.
  p.push_back(look::Gradient({L::kLeft, 0, L::kBack}, {face, 0.4f, L::kFront},
                             Color(Vec3(s.layers[0]) * 0.55f, 1.0f), s.layers[0], 1));
  // Boulders standing out of the face, each its own shade.
  for (int b = 0; b < 6; ++b) {
    const float y = 0.3f + 0.55f * static_cast<float>(b);
    const float z = L::kBack + 0.4f + (L::kFront - L::kBack - 0.8f) * look::Hash(seed + 5, b);
    const float k = 0.85f + 0.3f * look::Hash(seed + 6, b);
    const Color c = s.layers[std::min(b / 2, 2)];
    const float step = b < 2 ? 0.0f : (b < 4 ? 0.25f : 0.55f);
    p.push_back(Block({face - step - 0.1f, y - 0.22f, z - 0.35f},
                      {face - step + 0.14f, y + 0.2f, z + 0.3f},
                      Color(glm::min(Vec3(c) * k, Vec3(1.0f)), 1.0f)));
  }
  auto nugget = Primitives::Sphere(0.5f, 7, 4);
  const Vec3 veins[] = {{face, 0.5f, 0.7f},
                        {face + 0.02f, 0.85f, -0.3f},
                        {face - 0.25f, 1.6f, 0.95f},
                        {face - 0.2f, 1.9f, 0.1f},
                        {face - 0.55f, 2.8f, 0.5f},
                        {face - 1.6f, 0.6f, L::kFront},
                        {face - 2.4f, 1.7f, L::kFront},
                        {face - 1.2f, 2.9f, L::kFront}};
  int k = 0;
  for (const Vec3& v : veins) {
    const float size = 0.28f + 0.06f * static_cast<float>(k % 3);
    p.push_back(Part{nugget,
                     v,
                     {0, 37.0f * k, 20.0f * k},
                     Vec3(size, size * 0.7f, size),
                     k % 2 ? pal::gold : pal::goldDeep});
    ++k;
  }
  // Ore lumps along the digging stretch, where the workers swing, some with gold showing.
  int lump = 0;
  for (float x = L::kDigFrom - 0.45f; x < L::kDigTo; x += 0.75f, ++lump) {
    const float size = 0.36f + 0.1f * look::Hash(static_cast<uint32_t>(variant) + 7u, lump);
    p.push_back(Part{nugget,
                     {x, 0.1f, L::kWorkerZ - 0.12f},
                     {0, 40.0f + 50.0f * lump, 0},
                     Vec3(size * 1.2f, size * 0.75f, size),
                     s.rock});
    if (lump % 2 == 0)
      p.push_back(
          Part{nugget, {x + 0.08f, 0.22f, L::kWorkerZ - 0.05f}, {}, Vec3(0.14f), pal::gold});
  }
  return look::Combine("Rock", p);
}

std::shared_ptr<const Mesh> CrateMesh() {
  static const auto mesh = [] {
    std::vector<Part> p;
    p.push_back(Block({-0.6f, 0, -0.5f}, {0.6f, 0.8f, 0.5f}, pal::wood));
    for (float y : {0.12f, 0.68f})
      p.push_back(Block({-0.62f, y - 0.05f, -0.52f}, {0.62f, y + 0.05f, 0.52f}, pal::woodDark));
    p.push_back(Block({-0.5f, 0.8f, -0.4f}, {0.5f, 0.86f, 0.4f}, pal::woodDark));
    auto nugget = Primitives::Sphere(0.5f, 7, 4);
    p.push_back(Part{nugget, {0, 0.86f, 0}, {}, Vec3(0.9f, 0.28f, 0.7f), pal::gold});
    p.push_back(Part{nugget, {-0.2f, 0.98f, 0.1f}, {}, Vec3(0.3f), pal::goldDeep});
    return look::Combine("Crate", p);
  }();
  return mesh;
}

std::shared_ptr<const Mesh> TopLadderMesh() {
  static const auto mesh = [] {
    std::vector<Part> p;
    LadderRungs(p, L::kCaveHeight, -ShaftPlacement::kFirstY + 1.0f);
    return look::Combine("TopLadder", p);
  }();
  return mesh;
}

std::shared_ptr<const Mesh> SoilMesh() {
  static const auto mesh = [] {
    const float lx0 = L::kLadderX - L::kLadderHalfWidth, lx1 = L::kLadderX + L::kLadderHalfWidth;
    const float fx0 = L::kLiftX - L::kLiftHalfWidth, fx1 = L::kLiftX + L::kLiftHalfWidth;
    std::vector<Part> p;
    p.push_back(Block({lx0, -L::kSlab, L::kBack}, {lx1, 0.0f, L::kLadderHoleFront}, pal::soilDark));
    p.push_back(Block({fx0, -L::kSlab, L::kBack}, {fx1, 0.0f, L::kLiftHoleFront}, pal::soilDark));
    p.push_back(Block({lx0, -0.1f, L::kBack}, {lx1, 0.02f, L::kLadderHoleFront}, pal::soil));
    p.push_back(Block({fx0, -0.1f, L::kBack}, {fx1, 0.02f, L::kLiftHoleFront}, pal::soil));
    // Bedrock below the deepest shaft, in two strata, down past the bottom of the view.
    p.push_back(Block({L::kLeft, -L::kSlab - 3.0f, L::kBack}, {L::kRight, -L::kSlab, L::kFront},
                      pal::rockDark));
    p.push_back(Block({L::kLeft, -L::kSlab - 9.0f, L::kBack},
                      {L::kRight, -L::kSlab - 3.0f, L::kFront}, look::Hex(0x4a382c)));
    return look::Combine("BottomSoil", p);
  }();
  return mesh;
}

void AddBox(GameObject& o, Vec3 center, Vec3 size, bool trigger = false) {
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.center = center;
  c.size = size;
  c.isTrigger = trigger;
}

// One look of the new-shaft button: a panel with a caption, the price and a coin.
GameObject& ShaftButtonLook(Transform& parent, const char* name, const Color& color, Text*& price,
                            bool pressable) {
  RectTransform& rt = look::Rect(name, &parent, Vec2(0, 0), Vec2(380, 120));
  look::Picture(rt, "panel", color, pressable);
  if (pressable) rt.gameObject().AddComponent<Button>();
  RectTransform& caption = look::Rect("Caption", &rt.transform(), Vec2(0, 26), Vec2(360, 50));
  look::Caption(caption, "NEW SHAFT", 40, pal::white);
  RectTransform& priceRt = look::Rect("Price", &rt.transform(), Vec2(-18, -28), Vec2(220, 50));
  price = &look::Caption(priceRt, "0", 40, pal::white);
  RectTransform& coin = look::Rect("Coin", &rt.transform(), Vec2(100, -28), Vec2(44, 44));
  look::Picture(coin, "coin", pal::white);
  return rt.gameObject();
}

// The group's box: everything the shaft draws, in the shaft's space, with room for the workers
// walking its floor.
void FitCullingGroup(CullingGroup& group) {
  const Transform& root = group.transform();
  const Mat4 toRoot = glm::inverse(root.localToWorldMatrix());
  BoundingBox box{Vec3(L::kLeft, 0.0f, L::kBack), Vec3(L::kRight, L::kCaveHeight, L::kFront)};
  for (const MeshRenderer* r : group.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const BoundingBox b =
        r->mesh->bounds().Transformed(toRoot * r->transform().localToWorldMatrix());
    box.min = glm::min(box.min, b.min);
    box.max = glm::max(box.max, b.max);
  }
  const Vec3 margin(0.5f);
  group.bounds = BoundingBox{box.min - margin, box.max + margin};
}

}  // namespace

ShaftView& BuildShaft(GameObject& root, int variant) {
  variant = std::clamp(variant, 0, kShaftVariants - 1);
  const std::string v = std::to_string(variant);
  auto shaftMesh = Primitives::Shared("Shaft" + v, [variant] { return ShaftMesh(variant); });
  auto rockMesh = Primitives::Shared("ShaftRock" + v, [variant] { return RockMesh(variant); });
  Transform* t = &root.transform();
  ShaftRigCulling& rig = root.AddComponent<ShaftRigCulling>();
  rig.caveHeight = L::kCaveHeight;
  // Before the shaft's first mesh, so that every mesh and label of the shaft joins it.
  CullingGroup& culling = root.AddComponent<CullingGroup>();
  look::Draw(root, shaftMesh, nullptr);
  // Floor and the invisible walls that keep the miner off the holes and inside the cave.
  const float depth = L::kFront - L::kBack, middle = 0.5f * (L::kFront + L::kBack);
  AddBox(root, {0, -0.2f, middle}, {L::kRight - L::kLeft, 0.4f, depth});
  AddBox(root, {0, 1.8f, -0.5f}, {L::kRight - L::kLeft, 3.6f, 0.1f});
  AddBox(root, {0, 1.8f, L::kFront + 0.05f}, {L::kRight - L::kLeft, 3.6f, 0.1f});
  AddBox(root, {L::kShaftWall + 0.05f, 1.8f, middle}, {0.1f, 3.6f, depth});

  GameObject& rock = look::Piece("Rock", t, rockMesh);
  rock.SetLayer(Layers::Rock);
  AddBox(rock, {(L::kLeft + L::kRockFace) * 0.5f, 1.8f, middle},
         {L::kRockFace - L::kLeft, 3.6f, depth});
  // The gold in the rock catches the lamps' light now and then.
  const float face = L::kRockFace;
  for (const Vec3& at : {Vec3(face + 0.2f, 0.55f, 0.75f), Vec3(face - 0.35f, 2.85f, 0.55f),
                         Vec3(face - 2.4f, 1.7f, L::kFront + 0.2f)})
    look::Glint(&rock.transform(), at, 0.55f);
  GameObject& digFrom = look::Node("DigFrom", t, {L::kDigFrom, 0, L::kWorkerZ});
  GameObject& digTo = look::Node("DigTo", t, {L::kDigTo, 0, L::kWorkerZ});

  GameObject& ladder = look::Node("Ladder", t);
  ladder.SetLayer(Layers::Ladder);
  AddBox(ladder, {L::kLadderX, 2.15f, L::kLadderZ},
         {L::kLadderCatch, ShaftPlacement::kSpacing, 0.4f});
  GameObject& climbStart = look::Node("ClimbStart", t, {L::kLadderX, 0.3f, L::kClimbZ});
  GameObject& climbEnd = look::Node("ClimbEnd", t, L::kStepOff);

  GameObject& box = look::Piece("CollectionBox", t, CrateMesh(), nullptr, {L::kBoxX, 0, L::kBoxZ});
  look::Shadow(&box.transform(), Vec2(2.6f, 2.4f), 0.55f, Vec3(0.15f, 0.02f, 0.45f));
  box.SetLayer(Layers::CollectionBox);
  AddBox(box, {0, 0.45f, 0}, {1.2f, 0.9f, 1.0f});
  AddBox(box, {0, 0.7f, 0.25f}, {1.5f, 1.4f, 2.6f}, true);
  TextMesh& boxTotal =
      look::Label(&box.transform(), "Total", "0", {0, 0.42f, 0.56f}, 0.4f, pal::white);
  GoldEffectView& boxGold = BuildGoldFlight(box.transform(), {0, 0.9f, 0});

  GameObject& liftStop = look::Node("LiftStop", t, {L::kLiftX, 0, L::kLiftZ});
  GameObject& workerSpawn = look::Node("WorkerSpawn", t, {L::kWorkerSpawnX, 0, L::kWorkerZ});

  GameObject& top = look::Piece("TopLadder", t, TopLadderMesh());
  GameObject& soil = look::Piece("BottomSoil", t, SoilMesh());
  soil.SetLayer(Layers::ColumnGround);
  AddBox(soil, {L::kLadderX, -L::kSlab * 0.5f, (L::kBack + L::kLadderHoleFront) * 0.5f},
         {2 * L::kLadderHalfWidth, L::kSlab, L::kLadderHoleFront - L::kBack});
  soil.SetActive(false);

  // The shaft's board over the rock below its floor: worker level and upgrade badge, and the
  // new-shaft button (shown on the deepest shaft only). It is screen UI kept over that point.
  RectTransform& board = CreateUIObject("ShaftBoard", t);
  board.SetSizeDelta(Vec2(820, 140));
  ScreenAnchor& follow = board.gameObject().AddComponent<ScreenAnchor>();
  follow.anchor = &look::Node("BoardPoint", t, {-0.3f, -0.86f, L::kFront});
  RectTransform& content = CreateUIObject("Content", &board.transform());
  content.Stretch();
  follow.content = &content.gameObject();
  Transform* ui = &content.transform();
  RectTransform& panel = look::Rect("LevelPanel", ui, Vec2(-220, 0), Vec2(320, 110));
  look::Picture(panel, "panel", look::Hex(0x2b1d14, 0.82f), true);
  panel.gameObject().AddComponent<Button>();
  RectTransform& cap = look::Rect("Caption", &panel.transform(), Vec2(-50, 0), Vec2(190, 60));
  look::Caption(cap, "WORKERS", 28, look::Hex(0xffe7b0));
  RectTransform& lvl = look::Rect("Level", &panel.transform(), Vec2(100, 0), Vec2(90, 80));
  Text& workerLevel = look::Caption(lvl, "1", 60, pal::gold);
  RectTransform& badge = look::Rect("LevelUp", &panel.transform(), Vec2(150, 55), Vec2(64, 64));
  look::Picture(badge, "circle", pal::green);
  RectTransform& arrow = look::Rect("Arrow", &badge.transform(), Vec2(0, 0), Vec2(40, 40));
  look::Picture(arrow, "arrow_up", pal::white);
  badge.gameObject().SetActive(false);

  RectTransform& newShaft = look::Rect("NewShaft", ui, Vec2(200, 0), Vec2(380, 120));
  Text* price1 = nullptr;
  Text* price2 = nullptr;
  GameObject& active = ShaftButtonLook(newShaft.transform(), "Active", pal::green, price1, true);
  GameObject& inactive =
      ShaftButtonLook(newShaft.transform(), "Inactive", look::Hex(0x7d7468), price2, false);
  RectTransform& note =
      look::Rect("Notification", &newShaft.transform(), Vec2(175, 55), Vec2(44, 44));
  look::Picture(note, "circle", pal::red);
  note.gameObject().SetActive(false);
  newShaft.gameObject().SetActive(false);

  FitCullingGroup(culling);
  rig.FindGlints();  // every glint of the shaft is built by now
  return WireShaft(root, {.rock = rock,
                          .digFrom = digFrom,
                          .digTo = digTo,
                          .ladder = ladder,
                          .climbStart = climbStart,
                          .climbEnd = climbEnd,
                          .box = box,
                          .boxTotal = boxTotal,
                          .boxGold = boxGold,
                          .liftStop = liftStop,
                          .workerSpawn = workerSpawn,
                          .topLadder = top,
                          .bottomSoil = soil,
                          .workerLevel = workerLevel,
                          .levelUpBadge = badge.gameObject(),
                          .upgradeButton = panel.gameObject(),
                          .newShaftButton = newShaft.gameObject(),
                          .newShaftActive = active,
                          .newShaftInactive = inactive,
                          .newShaftNotification = note.gameObject(),
                          .newShaftPrice1 = *price1,
                          .newShaftPrice2 = *price2});
}

}  // namespace content
