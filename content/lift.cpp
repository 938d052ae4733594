/*
 * Assembles the lift from nodes and shared meshes in three forms: the working lift of the scene,
 * the body of an upgrade level, and a plain showcase model. All three take their cage from CageOf
 * and their gold from LoadMesh, so a level looks the same wherever it appears. The two working
 * forms first build their objects, then hand them to the wiring functions, and set capacities on
 * the view they get back. The scene's lift also gets a rope, a load gauge and a sound.
 */
#include "content/lift.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/lift_sound.h"
#include "content/gold_flight.h"
#include "content/look.h"
#include "content/tuning.h"
#include "content/wiring.h"
#include "mine/gold_effect_view.h"
#include "mine/lift_follower_view.h"
#include "mine/lift_gold_loader_view.h"
#include "mine/lift_rope_view.h"
#include "mine/lift_view.h"
#include "platform/ui.h"

using namespace eng;
using look::Block;
using look::Part;
namespace pal = look::pal;

namespace content {

namespace {

// The number of load pictures; LoadMesh clamps to it and AddStages makes this many.
constexpr int kStages = 4;

// The cage of lift level `level`: a floor, corner posts, a roof with a hook; open toward +z.
std::shared_ptr<const Mesh> CageMesh(int level) {
  static const Color frames[] = {pal::wood, look::Hex(0x9aa4ad), look::Hex(0x6fb3d9), pal::purple,
                                 pal::gold};
  // Level 1 takes the first colour and level 5 the last; a level outside that range takes the
  // nearest end, so a longer lift table still finds a colour.
  const Color frame = frames[std::clamp(level - 1, 0, 4)];
  const Color trim = level >= 3 ? pal::goldDeep : pal::woodDark;
  const float w = 0.55f, h = 1.7f;
  std::vector<Part> p;
  p.push_back(Block({-w, 0, -w}, {w, 0.12f, w}, trim));
  p.push_back(Block({-w, h - 0.1f, -w}, {w, h, w}, trim));
  for (float x : {-w, w - 0.1f})
    for (float z : {-w, w - 0.1f}) p.push_back(Block({x, 0, z}, {x + 0.1f, h, z + 0.1f}, frame));
  // Rails run along the back and both sides only, which leaves the front open.
  p.push_back(Block({-w, 0.55f, -w}, {w, 0.65f, -w + 0.08f}, frame));  // back rail
  p.push_back(Block({-w, 0.55f, -w}, {-w + 0.08f, 0.65f, w}, frame));
  p.push_back(Block({w - 0.08f, 0.55f, -w}, {w, 0.65f, w}, frame));
  p.push_back(Block({-0.06f, h, -0.06f}, {0.06f, h + 0.12f, 0.06f}, pal::ironDark));
  return look::Combine("Cage", p);
}

// The heap grows with the stage: h is 0.12 at stage 0 and 0.42 at stage 3. The big nugget is
// centred at half of h and scaled to h, so its underside stays at y = 0 while its top rises; the
// two small ones sit near that top.
std::shared_ptr<const Mesh> LoadMesh(int stage) {
  const int s = std::clamp(stage, 0, kStages - 1);
  return Primitives::Shared("LiftLoad" + std::to_string(s), [s] {
    auto nugget = Primitives::Sphere(0.5f, 7, 4);
    const float h = 0.12f + 0.1f * static_cast<float>(s);
    return look::Combine("Load",
                         {Part{nugget, {0, h * 0.5f, 0}, {}, Vec3(0.8f, h, 0.7f), pal::gold},
                          Part{nugget, {-0.18f, h * 0.85f, 0.1f}, {}, Vec3(0.22f), pal::goldDeep},
                          Part{nugget, {0.16f, h * 0.8f, -0.12f}, {}, Vec3(0.2f), pal::gold}});
  });
}

// The level is clamped before it goes into both the name and the builder, so one name never stands
// for two shapes. The table needs at least one entry, because std::clamp requires its lower bound
// not to exceed its upper one.
std::shared_ptr<const Mesh> CageOf(int level) {
  const int l = std::clamp(level, 1, static_cast<int>(tuning::Lifts().size()));
  return Primitives::Shared("LiftCage" + std::to_string(l), [l] { return CageMesh(l); });
}

// The load pictures inside a cage: stage 0 is a thin layer, stage 3 a full heap.
std::vector<Ref<GameObject>> AddStages(Transform& cage) {
  std::vector<Ref<GameObject>> stages;
  for (int s = 0; s < kStages; ++s) {
    // Raised by 0.12, the thickness of the cage floor, so the heap rests on the floor and not in
    // it.
    GameObject& o =
        look::Piece("Load" + std::to_string(s + 1), &cage, LoadMesh(s), nullptr, Vec3(0, 0.12f, 0));
    // Only the thinnest layer starts visible.
    o.SetActive(s == 0);
    stages.emplace_back(&o);
  }
  return stages;
}

}  // namespace

// The nesting decides what moves together: the cage hangs under the base, while the model, shadow,
// particle point and rope end hang under the cage and travel with it. The load pictures are
// children of the model, so they share its fate when it is switched off. The two poses and the
// gauge sit directly under the root, outside the cage's movement.
LiftView& BuildLift(GameObject& root, float startY, GameObject& ropeTop) {
  Transform* t = &root.transform();
  GameObject& base = look::Node("LiftBase", t);
  GameObject& cage = look::Node("Cage", &base.transform(), Vec3(0, startY, 0));
  GameObject& model = look::Piece("CageLook", &cage.transform(), CageOf(1));
  look::Shadow(&cage.transform(), Vec2(2.4f, 2.4f), 0.45f, Vec3(0.15f, 0.02f, 0.45f));
  std::vector<Ref<GameObject>> stages = AddStages(model.transform());
  GameObject& shaftPose = look::Node("ShaftPosition", t);
  // A quarter turn about y from the shaft pose, which is left unrotated.
  GameObject& sellPose = look::Node("SellPosition", t, Vec3(0.0f), Vec3(0, 90, 0));
  GameObject& point = look::Node("ParticlePoint", &cage.transform(), Vec3(0, 0.7f, 0));
  GoldEffectView& gold = BuildGoldFlight(point.transform());
  // The wiring takes references, so the objects and the gold flight must exist by now. The stages
  // list is moved away here and must not be read afterwards.
  LiftView& lift = WireLift(root, {.base = base,
                                   .cage = cage,
                                   .model = model,
                                   .stages = std::move(stages),
                                   .shaftPose = shaftPose,
                                   .sellPose = sellPose,
                                   .loadPoint = point,
                                   .loadGold = gold});
  lift.capacity = tuning::kLiftBaseCapacity;
  lift.minCapacity = tuning::kLiftMinCapacity;

  // The top of the cage's hook: 1.7 of cage height plus 0.12 of hook. A change to either in
  // CageMesh needs the same change here and in BuildLiftBody.
  GameObject& ropeEnd = look::Node("RopeEnd", &cage.transform(), Vec3(0, 1.82f, 0));
  GameObject& rope = look::Node("Rope", t);
  LineRenderer& line = rope.AddComponent<LineRenderer>();
  line.width = 0.05f;
  line.color = pal::rope;
  LiftRopeView& ropeView = rope.AddComponent<LiftRopeView>();
  ropeView.ropeStartPoint = &ropeTop;
  ropeView.ropeEndPoint = &ropeEnd;
  ropeView.lineRenderer = &line;

  // The load gauge follows the cage's particle point; its bar floats above the roof.
  Canvas& canvas = look::WorldCanvas("LoadGauge", t, Vec3(0.0f), Vec2(260, 300), 0.01f);
  LiftGoldLoaderView& gauge = canvas.gameObject().AddComponent<LiftGoldLoaderView>();
  gauge.offset = Vec3(0.0f, 0.0f, 1.2f);  // before the head's front posts and the shaft's rails
  // At 0.01 world units per canvas unit, the bar is 2.4 wide and 0.7 high, centred 1.3 above the
  // canvas's origin.
  RectTransform& bg = look::Rect("Bar", &canvas.transform(), Vec2(0, 130), Vec2(240, 70));
  look::Picture(bg, "panel", look::Hex(0x2b1d14, 0.85f));
  // Smaller than the bar by 16 both ways, which leaves a dark rim of 8 around the fill.
  RectTransform& fill = look::Rect("Fill", &bg.transform(), Vec2(0, 0), Vec2(224, 54));
  Image& img = look::Picture(fill, "white", pal::goldDeep);
  // Set after Picture, which may choose the image type itself from the sprite's border. As a
  // filled image, the picture is cut off at fillAmount instead of being resized.
  img.type = Image::Type::Filled;
  img.fillMethod = Image::FillMethod::Horizontal;
  img.fillAmount = 0.0f;
  // Created after the fill so that the numbers are drawn over it.
  RectTransform& label = look::Rect("Text", &bg.transform(), Vec2(0, 0), Vec2(240, 60));
  gauge.image = &img;
  gauge.bar = &bg.gameObject();
  gauge.text = &look::Caption(label, "0/0", 40, pal::white);
  root.AddComponent<LiftSound>().lift = &lift;
  return lift;
}

// Repeats the cage, shadow, particle point and rope end of BuildLift at the same offsets, without
// base, rope or gauge. The stages hang straight under the cage here, as the cage object itself
// carries the mesh.
void BuildLiftBody(GameObject& root, int level) {
  const auto& lifts = tuning::Lifts();
  // The same clamp as in CageOf, less one for the zero-based table, so the capacity and the mesh
  // come from the same level: level 0 and level 1 both use entry 0.
  const int i = std::clamp(level, 1, static_cast<int>(lifts.size())) - 1;
  GameObject& cage = look::Piece("Cage", &root.transform(), CageOf(level));
  look::Shadow(&cage.transform(), Vec2(2.4f, 2.4f), 0.45f, Vec3(0.15f, 0.02f, 0.45f));
  std::vector<Ref<GameObject>> stages = AddStages(cage.transform());
  GameObject& point = look::Node("ParticlePoint", &cage.transform(), Vec3(0, 0.7f, 0));
  GameObject& ropeEnd = look::Node("RopeEnd", &cage.transform(), Vec3(0, 1.82f, 0));
  LiftFollowerView& body = WireLiftBody(
      root, {.cage = cage, .stages = std::move(stages), .loadPoint = point, .ropeEnd = ropeEnd});
  body.capacity = lifts[static_cast<size_t>(i)].capacity;
}

void BuildLiftShowcase(GameObject& root, int level) {
  look::Piece("Cage", &root.transform(), CageOf(level));
  GameObject& heap =
      look::Piece("Load", &root.transform(), LoadMesh(kStages - 1), nullptr, Vec3(0, 0.12f, 0));
  // The showcase of level 1 stays empty; from level 2 up the cage shows the fullest heap.
  heap.SetActive(level > 1);
}

}  // namespace content
