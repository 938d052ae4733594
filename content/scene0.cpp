#include "content/scene0.h"

#include <string>

#include "audio/sound_templates.h"
#include "content/character.h"
#include "content/hud.h"
#include "content/layout.h"
#include "content/lift.h"
#include "content/look.h"
#include "content/outside.h"
#include "content/paths.h"
#include "content/pop_up.h"
#include "content/shaft.h"
#include "content/shell.h"
#include "content/surface.h"
#include "content/tuning.h"
#include "content/upgrade_pop_ups.h"
#include "content/wiring.h"
#include "core/constants.h"
#include "core/controller.h"
#include "core/currency_controller.h"
#include "core/effect_controller.h"
#include "core/game_controller.h"
#include "core/level_controller.h"
#include "core/store_manager.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/gold_loader_view.h"
#include "mine/lift_view.h"
#include "mine/player_controller.h"
#include "mine/shaft_view.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/purchase_manager.h"
#include "toolkit/object_pool.h"
#include "toolkit/screen_anchor.h"
#include "ui/store_notice.h"
#include "ui/ui_controller.h"
#include "upgrades/camera_controller.h"
#include "upgrades/coin_effect.h"
#include "upgrades/screen_point_target.h"
#include "upgrades/skin_update_view.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/upgrade_controller.h"

using namespace eng;
namespace pal = look::pal;
namespace L = content::layout;

namespace content {

namespace {

// A new object under `parent` carrying one T.
template <class T>
T& Child(Transform* parent, const char* name) {
  return look::Node(name, parent).AddComponent<T>();
}

struct Pose {
  Vec3 position;
  Vec3 euler;
};
// The framing poses of the camera's framing node, relative to the follow node at the miner.
constexpr float kFollowHeight = 1.0f;
const Pose kTopPose{{0.0f, 3.6f, 15.5f}, {11.0f, 180.0f, 0.0f}};
const Pose kShaftPose{{0.0f, 1.2f, 10.5f}, {4.0f, 180.0f, 0.0f}};

void AddTrigger(GameObject& o, Vec3 size) {
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.center = Vec3(0, size.y * 0.5f, 0);
  c.size = size;
  c.isTrigger = true;
}

// One step of the first tutorial cycle: a hint over `at`; a zone the player walks into unless
// the step completes by itself (`zone` false: it waits for the next reported event).
GameObject& TutorialStep(Transform* parent, const char* name, Vec3 at, const char* caption,
                         bool zone, bool automatic, float raise = 0.0f) {
  GameObject& step = HintMarker(parent, name, at, caption, raise);
  TutorialView& view = step.AddComponent<TutorialView>();
  view.goToNextTutorialAutomatically = automatic;
  view.completed = !zone;
  if (zone) {
    step.SetLayer(Layers::Tutorial);
    AddTrigger(step, Vec3(1.3f, 1.2f, 1.6f));
  }
  return step;
}

// The bag gauge over the player's head: it follows the miner without turning with it.
GoldLoaderView& BuildGauge() {
  GameObject& tracker = look::Node("PlayerGauge", nullptr, L::kPlayerStart);
  tracker.AddComponent<PositionTrackerView>();
  Canvas& canvas =
      look::WorldCanvas("Gauge", &tracker.transform(), Vec3(0, 2.45f, 0), Vec2(200, 120), 0.01f);
  GoldLoaderView& gauge = canvas.gameObject().AddComponent<GoldLoaderView>();
  RectTransform& bar = look::Rect("Bar", &canvas.transform(), Vec2(0, 0), Vec2(150, 30));
  look::Picture(bar, "panel", look::Hex(0x2b1d14, 0.85f));
  RectTransform& fillRt = look::Rect("Fill", &bar.transform(), Vec2(0, 0), Vec2(138, 20));
  Image& fill = look::Picture(fillRt, "white", pal::gold);
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  gauge.image = &fill;
  RectTransform& max = look::Rect("MAX", &canvas.transform(), Vec2(0, 42), Vec2(200, 50));
  look::Caption(max, "MAX", 46, look::Hex(0xff6a4d));
  max.gameObject().SetActive(false);
  gauge.max = &max.gameObject();
  canvas.gameObject().SetActive(false);
  return gauge;
}

}  // namespace

void BuildScene0() {
  RenderSettings& lighting = RenderSettings::Get();
  lighting = RenderSettings{};
  lighting.fogHeightTop = -3.0f;
  lighting.fogHeightBottom = -60.0f;
  lighting.fogHeightColor = look::Hex(0x2a1c14);

  // The locator first: every other part reaches the controllers through it when it wakes.
  GameObject& locator = look::Node("Controller", nullptr);
  Controller& c = locator.AddComponent<Controller>();
  Transform* lt = &locator.transform();
  c.gameController = &Child<GameController>(lt, "GameController");
  LevelController& levels = Child<LevelController>(lt, "LevelController");
  c.levelController = &levels;
  EnvironmentController& envs = Child<EnvironmentController>(lt, "EnvironmentController");
  envs.max = tuning::kEnvironmentCount;
  c.environmentController = &envs;
  c.currencyController = &Child<CurrencyController>(lt, "CurrencyController");
  UpgradeController& up = Child<UpgradeController>(lt, "UpgradeController");
  up.workerPrefab = Resources::Load(Paths::Worker);
  up.workerAbilityInfos = tuning::WorkerAbilities();
  up.shaftPrices = tuning::ShaftPrices();
  up.maxShaftPrefabs = kShaftVariants;
  up.maxAxeNumber = static_cast<int>(tuning::Axes().size());
  up.maxBagNumber = static_cast<int>(tuning::Bags().size());
  up.maxLifts = static_cast<int>(tuning::Lifts().size());
  up.maxShafts = tuning::kMaxShafts;
  c.upgradeController = &up;
  EffectController& effects = Child<EffectController>(lt, "EffectController");
  ObjectPool& pool = Child<ObjectPool>(&effects.transform(), "EffectPool");
  pool.noOfPreloadObjects = tuning::kEffectPreload;
  pool.prefabs.resize(PooledEffect::Count);
  pool.prefabs[PooledEffect::StrikeSparks] = Resources::Load(Paths::Sparks);
  pool.prefabs[PooledEffect::GoldBurst] = Resources::Load(Paths::GoldBurst);
  pool.prefabs[PooledEffect::PointPopUp] = Resources::Load(Paths::PointPopUp);
  pool.prefabs[PooledEffect::SoldPopUp] = Resources::Load(Paths::SoldPopUp);
  effects.pool = &pool;
  c.effectController = &effects;
  TutorialController& tutorial = Child<TutorialController>(lt, "TutorialController");
  c.tutorialController = &tutorial;
  PlayerController& players = Child<PlayerController>(lt, "PlayerController");
  c.playerController = &players;
  Instantiate(Resources::Load(SoundPaths::SoundManager));

  // The level: its view wakes before the lift and the selling point, which are built under it
  // (parents wake first) and check that it did.
  GameObject& levelObj = look::Node("Level", nullptr);
  Transform* lvt = &levelObj.transform();
  GameObject& shafts = look::Node("Shafts", lvt, L::kShaftParent);
  GameObject& shaft0Obj =
      look::Node("Shaft0", &shafts.transform(),
                 {ShaftPlacement::kX, ShaftPlacement::kFirstY, ShaftPlacement::kZ});
  ShaftView& shaft0 = BuildShaft(shaft0Obj, 0);
  GameObject& surfaceObj = look::Node("Surface", lvt);
  SurfaceParts surface = BuildSurface(surfaceObj, shaft0);
  GameObject& liftObj = look::Node("Lift", lvt, {L::kLiftX, 0.0f, L::kLiftZ});
  const float shaft0Y = L::kShaftParent.y + ShaftPlacement::kFirstY;
  LiftView& lift = BuildLift(liftObj, shaft0Y, *surface.headTop);
  WireLevel(levelObj, {.shaftParent = shafts,
                       .startingShaft = shaft0,
                       .lift = lift,
                       .sellingPoint = *surface.sellingPoint,
                       .soldPoint = *surface.soldPoint,
                       .topLadder = surface.topLadder});

  // The tutorial's first cycle: to the ladder, dig, empty the bag, sell. Entering the box's
  // zone shows the last step and finishes the cycle; the last zone hides itself when entered.
  GameObject& cycleObj = look::Node("Tutorial", lvt);
  TutorialCycleView& cycle = cycleObj.AddComponent<TutorialCycleView>();
  Transform* ct = &cycleObj.transform();
  const float y0 = shaft0Y;
  cycle.tutorialIndicatorList = {
      &TutorialStep(ct, "Step0Ladder", {L::kLadderX, 0, 0.3f}, "CLIMB DOWN", true, true),
      &TutorialStep(ct, "Step1Dig", {L::kRockFace + 0.7f, y0, 0.3f}, "DIG GOLD", false, false),
      &TutorialStep(ct, "Step2Box", {L::kBoxX - 0.4f, y0, 0.3f}, "EMPTY BAG", true, true),
      &TutorialStep(ct, "Step3Sell", {L::kUnloadX, 0, L::kUnloadZ}, "SELL!", true, false,
                    kSellHintRaise)};
  tutorial.cycles = {Ref<TutorialCycleView>(cycle)};

  // The wallet's catalogue and the manager that grants the starting items and coins when it
  // starts (after the lift has built the saved lift).
  GameObject& storeObj = look::Node("Store", lt);
  storeObj.AddComponent<StoreManager>().nonConsumableProducts = tuning::Catalogue();
  storeObj.AddComponent<PurchaseManager>().startingCoins = tuning::kStartingCoins;

  // The camera rig: the follow node tracks the miner, the framing node eases between poses.
  GameObject& rigObj = look::Node("CameraRig", nullptr);
  Cam::CameraController& rig = rigObj.AddComponent<Cam::CameraController>();
  rig.offset = Vec3(0.0f, kFollowHeight, 0.0f);
  rig.maxOffset = 2.0f;
  // At the surface the lift's head and the "UNLOAD" sign; in a shaft the rock face to the lift.
  rig.topKeepInView = Vec2(L::kUnloadX - 1.6f, L::kLiftX + 1.0f);
  rig.shaftKeepInView = Vec2(L::kRockFace, L::kLiftX + L::kLiftHalfWidth + 0.1f);
  GameObject& follow = look::Node("CamFollow", nullptr, L::kPlayerStart + rig.offset);
  GameObject& frame =
      look::Node("CamFrame", &follow.transform(), kTopPose.position, kTopPose.euler);
  GameObject& camObj = look::Node("Main Camera", &frame.transform());
  Camera& camera = camObj.AddComponent<Camera>();
  camera.fieldOfView = 60.0f;
  camera.backgroundColor = pal::sky;
  camera.farClipPlane = 250.0f;
  camera.cullingMask &=
      ~(1u << Layers::Preview);  // the pop-ups' previews have cameras of their own
  ScreenAnchor::view = &camera;  // the shafts' boards wake before the camera does
  GameObject& top = look::Node("TopPoint", &follow.transform(), kTopPose.position, kTopPose.euler);
  GameObject& deep =
      look::Node("ShaftPoint", &follow.transform(), kShaftPose.position, kShaftPose.euler);
  top.SetActive(false);
  deep.SetActive(false);
  rig.mainCamParent = &follow;
  rig.root = &frame;
  rig.mainCamera = &camera;
  rig.fieldOfView = 60.0f;
  rig.topPoint = &top;
  rig.shaftPoint = &deep;
  // The lift is watched from closer than the miner is, framing the head and the first shaft.
  rig.liftUpgradeDemonstrationPoint =
      &look::Node("LiftDemoPoint", nullptr, {L::kLiftX, -3.6f, -6.0f});
  c.cameraController = &rig;

  // The screen, then the miner who reads its joystick, then the gauge over the miner's head.
  GameObject& hudObj = CreateUIObject("HUD").gameObject();
  HudParts hud = BuildHud(hudObj);
  c.uiController = hud.ui;
  // Where the sale's coins fly: into the coin counter's icon, wherever the screen puts it.
  GameObject& coinTarget = look::Node("CoinTarget", nullptr);
  ScreenPointTarget& behindCounter = coinTarget.AddComponent<ScreenPointTarget>();
  behindCounter.uiElement = hud.coinIcon;
  behindCounter.distance = 1.6f;  // a coin at its arrival size covers the icon there
  if (surface.coinEffect)
    if (auto* coins = surface.coinEffect->GetComponent<Tovimark::CoinEffect>())
      coins->endPoint = &coinTarget;
  GoldLoaderView& gauge = BuildGauge();
  GameObject& player = BuildPlayer(nullptr, L::kPlayerStart, hud.joystick, &gauge);
  player.transform().SetRotation(Euler(0, 90, 0));  // facing the ladder and the lift
  players.selfPlayer = player.GetComponent<PlayerView>();
  players.selfPlayerSkin = player.GetComponent<SkinUpdateView>();

  // The upgrade pop-ups and the confetti, under the modal pop-up.
  BuildUpgradePopUps(up, *hud.ui);

  // The outside services and their screens, then the modal pop-up above every other layer and
  // the busy overlay above it.
  BuildOutsideServices(&hud.ui->gamePlay->transform());
  BuildPopUp(look::Node("PopUp", nullptr));
  BuildLoader(look::Node("Loader", nullptr));
  // The screens around the mine, and the navigator that loads scenes behind its overlay.
  BuildShell(hudObj);
  BuildNavigation();
  // What the preference store has to tell the player (a full disk, a saved game set aside).
  look::Node("StoreNotice", nullptr).AddComponent<StoreNotice>();
}
}  // namespace content
