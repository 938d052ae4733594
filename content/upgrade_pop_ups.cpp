/*
 * Builds the three upgrade pop-ups, the two 3-D preview stages behind them and the confetti, all
 * in code. Each pop-up starts from BuildLayer, gets its view component on the layer's root, hangs
 * shared widgets under the returned box and stores them in the view's fields; the finished view
 * then goes to the UpgradeController. Presses travel back from the buttons to the view's methods.
 * Layers and preview stages are left switched off, and the texts hold placeholders, so showing and
 * filling them is the views' work. Positions are offsets from the parent's centre, with y upwards.
 */
#include "content/upgrade_pop_ups.h"

#include <functional>
#include <string>

#include "content/character.h"
#include "content/look.h"
#include "core/constants.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/render_data.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "toolkit/rotations.h"
#include "toolkit/ui_rect_viewport.h"
#include "ui/ui_controller.h"
#include "upgrades/lift_upgrade_pop_up_view.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/skin_update_view.h"
#include "upgrades/ui_game_currency_balance.h"
#include "upgrades/upgrade_controller.h"
#include "upgrades/worker_upgrade_pop_up.h"

using namespace eng;
namespace pal = look::pal;

namespace content {

namespace {

constexpr Color kPaper = look::Hex(0xfff4dc);
constexpr Color kRim = look::Hex(0x8e5a2f);
constexpr Color kRowPaper = look::Hex(0xf6e2bf);
constexpr Color kRibbon = look::Hex(0xd9534a);
constexpr Color kRibbonDark = look::Hex(0xa63a33);
constexpr Color kDisabled = look::Hex(0x9d9489);
constexpr Color kTabOff = look::Hex(0xe8cfa4);
constexpr Color kFrame = look::Hex(0xcfe9f6);
constexpr Color kShade = look::Hex(0x2b1d14, 0.35f);

// Where the stages stand: far from the mine and from each other, on the preview layer.
const Vec3 kPlayerStage{-400.0f, 400.0f, 0.0f};
const Vec3 kLiftStage{400.0f, 400.0f, 0.0f};
const Vec3 kConfettiStage{0.0f, 800.0f, 0.0f};

using Action = std::function<void()>;

// A button face on `rt` running `action` when pressed, over a darker shade that gives it depth.
Button& Pressable(RectTransform& rt, const char* sprite, const Color& color, Action action) {
  // The shade is created before the face so that it lies behind it. Both have the same size, and
  // the 10-unit drop leaves a strip of shade showing along the bottom edge.
  RectTransform& shade = look::Rect("Shade", &rt.transform(), Vec2(0, -10), rt.sizeDelta());
  look::Picture(shade, sprite, kShade);
  RectTransform& face = look::Rect("Face", &rt.transform(), Vec2(0, 0), rt.sizeDelta());
  // Only the face is made to take taps (the last argument), while the Button itself sits on the
  // parent `rt`. Icons and captions that callers add to `rt` afterwards lie over the face without
  // taking its taps.
  Image& img = look::Picture(face, sprite, color, true);
  Button& button = rt.gameObject().AddComponent<Button>();
  button.targetGraphic = &img;
  rt.gameObject().AddComponent<ButtonAction>().action = std::move(action);
  return button;
}

// The layer of one pop-up: a canvas over the screen with a dimmer that takes every tap, and the
// paper box with its rim, shadow and title ribbon. Children go on the returned box.
struct Layer {
  // Plain pointers for use while building; the scene objects do not depend on this struct staying
  // alive.
  GameObject* root = nullptr;
  RectTransform* box = nullptr;
};
Layer BuildLayer(const char* name, const char* title, Vec2 size) {
  Layer l;
  RectTransform& layer = CreateUIObject(name);
  Canvas& canvas = layer.gameObject().AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = kUpgradePopUpSortingOrder;
  canvas.screenMatchMode = ScreenMatchMode::Expand;  // the whole box fits a landscape screen too
  l.root = &layer.gameObject();
  // Created before the box, so it lies behind it, and stretched over the whole canvas so that no
  // tap beside the box reaches what is underneath.
  RectTransform& dim = CreateUIObject("Dimmer", &layer.transform());
  dim.Stretch();
  look::Picture(dim, nullptr, look::Hex(0x1a110b, 0.62f), true);

  RectTransform& box = look::Rect("Box", &layer.transform(), Vec2(0, -10), size);
  RectTransform& shadow = look::Rect("Shadow", &box.transform(), Vec2(0, -20), size);
  look::Picture(shadow, "panel", look::Hex(0x000000, 0.35f));
  RectTransform& rim = look::Rect("Rim", &box.transform(), Vec2(0, 0), size);
  look::Picture(rim, "panel", kRim, true);  // taps on the box go nowhere
  RectTransform& paper = look::Rect("Paper", &box.transform(), Vec2(0, 0), size - Vec2(28, 28));
  look::Picture(paper, "panel", kPaper);
  l.box = &box;
  // The target is the box and not the root, which keeps the dimmer out of the pop-in.
  l.root->AddComponent<PopInOnEnable>().target = &box.gameObject();

  // The ribbon across the top edge, with its folded ends.
  const float top = size.y * 0.5f;
  // The ends come before the ribbon so that it covers their inner halves. Each is 150 wide and
  // centred 300 from the middle, which is just where the 600-wide ribbon stops, so 75 units stick
  // out on either side.
  for (float side : {-1.0f, 1.0f}) {
    RectTransform& end =
        look::Rect("RibbonEnd", &box.transform(), Vec2(side * 300, top - 26), Vec2(150, 96));
    look::Picture(end, "panel", kRibbonDark);
  }
  RectTransform& ribbon = look::Rect("Ribbon", &box.transform(), Vec2(0, top), Vec2(600, 130));
  look::Picture(ribbon, "panel", kRibbon);
  RectTransform& shine = look::Rect("Shine", &ribbon.transform(), Vec2(0, 30), Vec2(560, 30));
  look::Picture(shine, "panel", look::Hex(0xffffff, 0.18f));
  RectTransform& caption = look::Rect("Title", &ribbon.transform(), Vec2(0, 2), Vec2(560, 110));
  look::Caption(caption, title, 68, pal::white);

  // Callers add and wire the view after this point, while the layer is hidden, so a half-built
  // pop-up never shows.
  l.root->SetActive(false);
  return l;
}

// The round red close button on the box's top right corner.
void CloseButton(const Layer& l, Action close) {
  // The centre lies 40 units in from the top and right edges, and the button reaches 58 units from
  // its centre, so it juts 18 units over the corner. On the 940 by 1340 box that puts it at (430,
  // 630).
  const Vec2 size = l.box->sizeDelta();
  RectTransform& rt = look::Rect("Close", &l.box->transform(),
                                 Vec2(size.x * 0.5f - 40, size.y * 0.5f - 40), Vec2(116, 116));
  Pressable(rt, "circle", pal::red, std::move(close));
  RectTransform& cross = look::Rect("Icon", &rt.transform(), Vec2(0, 0), Vec2(60, 60));
  look::Picture(cross, "cross", pal::white);
}

// The whole balance in a dark pill with a coin, following the wallet.
void CoinCounter(Transform* box, float y) {
  RectTransform& pill = look::Rect("Coins", box, Vec2(0, y), Vec2(360, 84));
  look::Picture(pill, "panel", look::Hex(0x2b1d14, 0.8f));
  RectTransform& coin = look::Rect("Coin", &pill.transform(), Vec2(-130, 0), Vec2(64, 64));
  look::Picture(coin, "coin", pal::white);
  RectTransform& label = look::Rect("Text", &pill.transform(), Vec2(30, 0), Vec2(260, 70));
  Text& t = look::Caption(label, "0", 48, pal::white);
  // The "0" above is a placeholder. Each pop-up has a counter of its own, and the
  // UIGameCurrencyBalance on the pill is given the text to keep current.
  pill.gameObject().AddComponent<UIGameCurrencyBalance>().currencyText = &t;
}

// A round gold browse arrow.
GameObject& Arrow(Transform* parent, const char* name, Vec2 pos, bool right, Action action) {
  RectTransform& rt = look::Rect(name, parent, pos, Vec2(124, 124));
  Pressable(rt, "circle", pal::goldDeep, std::move(action));
  // A smaller disc over the button face: 104 across on 124 leaves a 10-unit rim of the deeper gold
  // around it.
  RectTransform& ring = look::Rect("Ring", &rt.transform(), Vec2(0, 0), Vec2(104, 104));
  look::Picture(ring, "circle", pal::gold);
  // The picture is nudged 4 units the way it points, so the arrow looks centred in the circle.
  RectTransform& icon = look::Rect("Icon", &rt.transform(), Vec2(right ? 4 : -4, 0), Vec2(66, 66));
  look::Picture(icon, right ? "arrow_right" : "arrow_left", pal::white);
  return rt.gameObject();
}

// A coin and a price, centred together on `parent`.
Text& PriceRow(Transform* parent, Vec2 pos, float size, const Color& color) {
  RectTransform& row = look::Rect("Price", parent, pos, Vec2(400, size + 10));
  // The layout group places the coin and the number side by side and centres the pair, so it stays
  // centred however many digits the price has. With forced expansion on, the spare width of the
  // 400-unit row would be shared out and pull the two apart.
  HorizontalLayoutGroup& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  h.childAlignment = TextAnchor::MiddleCenter;
  h.childForceExpandWidth = false;
  h.childForceExpandHeight = false;
  h.childControlWidth = true;
  h.spacing = 12.0f;
  RectTransform& coin = look::Rect("Coin", &row.transform(), Vec2(0, 0), Vec2(size, size));
  look::Picture(coin, "coin", pal::white);
  // The group controls its children's widths, so the width set on the coin's own rectangle does
  // not count; the preferred width is what keeps the coin as wide as it is high.
  LayoutElement& ce = coin.gameObject().AddComponent<LayoutElement>();
  ce.preferredWidth = size;
  RectTransform& label = look::Rect("Text", &row.transform(), Vec2(0, 0), Vec2(200, size + 10));
  return look::Caption(label, "0", size, color);
}

// The upgrade button's two looks: green and pressable, or grey when the coins do not reach.
struct UpgradeLooks {
  GameObject* active = nullptr;
  GameObject* inactive = nullptr;
  // Each look has a price row of its own, so a new price has to be written to both texts or the
  // hidden look will show an old one when it appears.
  Text* price1 = nullptr;
  Text* price2 = nullptr;
};
// Builds both looks at the same place and in the same size, so that swapping one for the other
// does not move anything. Only the green one gets a Button and the action.
UpgradeLooks UpgradeButton(Transform* box, float y, Action action) {
  UpgradeLooks u;
  const Vec2 size(600, 170);
  RectTransform& on = look::Rect("Upgrade", box, Vec2(0, y), size);
  Pressable(on, "panel", pal::green, std::move(action));
  RectTransform& cap = look::Rect("Caption", &on.transform(), Vec2(0, 34), Vec2(560, 70));
  look::Caption(cap, "UPGRADE", 58, pal::white);
  u.price1 = &PriceRow(&on.transform(), Vec2(0, -38), 50, pal::white);
  u.active = &on.gameObject();

  RectTransform& off = look::Rect("UpgradeLocked", box, Vec2(0, y), size);
  RectTransform& offShade = look::Rect("Shade", &off.transform(), Vec2(0, -10), size);
  look::Picture(offShade, "panel", kShade);
  RectTransform& offFace = look::Rect("Face", &off.transform(), Vec2(0, 0), size);
  // The grey face takes taps although no button is attached to it, so a press here is swallowed
  // and buys nothing.
  look::Picture(offFace, "panel", kDisabled, true);
  RectTransform& offCap = look::Rect("Caption", &off.transform(), Vec2(0, 34), Vec2(560, 70));
  look::Caption(offCap, "NOT ENOUGH COINS", 42, look::Hex(0xf3ece2));
  u.price2 = &PriceRow(&off.transform(), Vec2(0, -38), 50, look::Hex(0xfff1d6));
  u.inactive = &off.gameObject();
  // Starts with the green look showing. The two overlap completely, so whoever switches one on
  // must switch the other off.
  off.gameObject().SetActive(false);
  return u;
}

// A gold note that stands where the upgrade button was once the top level is owned.
GameObject& MaxNote(Transform* box, float y) {
  RectTransform& note = look::Rect("MaxLevel", box, Vec2(0, y), Vec2(600, 150));
  look::Picture(note, "panel", pal::gold);
  RectTransform& star = look::Rect("Star", &note.transform(), Vec2(-210, 0), Vec2(92, 92));
  look::Picture(star, "star", pal::white);
  RectTransform& cap = look::Rect("Caption", &note.transform(), Vec2(40, 0), Vec2(460, 80));
  look::Caption(cap, "MAX LEVEL", 60, pal::white);
  // Hidden from the start because it shares its place with the upgrade button, which has to be
  // switched off when the note is shown.
  note.gameObject().SetActive(false);
  return note.gameObject();
}

// The pop-up's buy button at height `y`, its two looks in `canBuy` and `cannotBuy`, its prices,
// and the top-level note in its place.
template <class PopUpView>
void BuyButton(Transform* box, float y, PopUpView& popUp, Ref<GameObject>& canBuy,
               Ref<GameObject>& cannotBuy) {
  // The views give their two button fields different names, which is why those come in as
  // parameters. Upgrade, price1, price2 and maxLevelNote are reached by name, so any view passed
  // here must have members with exactly these names.
  UpgradeLooks button = UpgradeButton(box, y, CallOn(popUp, &PopUpView::Upgrade));
  canBuy = button.active;
  cannotBuy = button.inactive;
  popUp.price1 = button.price1;
  popUp.price2 = button.price2;
  popUp.maxLevelNote = &MaxNote(box, y);
}

// One line of figures: an icon in a circle, a name, the current value and the gain in a pill.
struct StatRow {
  Text* current = nullptr;
  Text* gain = nullptr;
  // The pill behind the gain, handed out so that a view can recolour it. The worker pop-up passes
  // it on; the other two use only the texts.
  Image* badge = nullptr;
  GameObject* root = nullptr;
};
StatRow BuildStatRow(Transform* parent, const char* name, Vec2 pos, float width, const char* icon,
                     const char* label, const Color& iconColor) {
  StatRow r;
  RectTransform& row = look::Rect(name, parent, pos, Vec2(width, 128));
  look::Picture(row, "panel", kRowPaper);
  // The icon and name are measured from the left edge, the value and gain from the right. At width
  // 820 the left edge is -410, the name's box runs from -264 to 76 and the value's box starts at
  // 95. Below a width of about 800 those two boxes would run into each other.
  const float left = -width * 0.5f;
  RectTransform& ring = look::Rect("Icon", &row.transform(), Vec2(left + 74, 0), Vec2(100, 100));
  look::Picture(ring, "circle", iconColor);
  RectTransform& mark = look::Rect("Mark", &ring.transform(), Vec2(0, 0), Vec2(64, 64));
  look::Picture(mark, icon, pal::white);
  RectTransform& key =
      look::Rect("Key", &row.transform(), Vec2(left + 146 + 170, 0), Vec2(340, 60));
  Text& keyText = look::Caption(key, label, 34, kRim);
  // Aligned left, so that the names in stacked rows start on one line whatever their length.
  keyText.alignment = TextAnchor::MiddleLeft;
  RectTransform& cur =
      look::Rect("Current", &row.transform(), Vec2(width * 0.5f - 240, 0), Vec2(150, 80));
  r.current = &look::Caption(cur, "0", 56, pal::ink);
  RectTransform& pill =
      look::Rect("Gain", &row.transform(), Vec2(width * 0.5f - 96, 0), Vec2(160, 84));
  r.badge = &look::Picture(pill, "panel", pal::green);
  RectTransform& gain = look::Rect("Text", &pill.transform(), Vec2(0, 2), Vec2(150, 70));
  r.gain = &look::Caption(gain, "+0", 46, pal::white);
  r.root = &row.gameObject();
  return r;
}

// The window of a 3-D preview: a sky-blue inset with a soft light, with `camera` (an overlay
// camera) kept on it.
RectTransform& PreviewFrame(Transform* box, Vec2 pos, Vec2 size, Camera& camera) {
  // The rim is 20 units larger than the window in both directions, which leaves a 10-unit border.
  // `size` is therefore the size of the picture itself, not of the whole frame.
  RectTransform& rim = look::Rect("PreviewFrame", box, pos, size + Vec2(20, 20));
  look::Picture(rim, "panel", look::Hex(0xe0c392));
  RectTransform& window = look::Rect("Window", &rim.transform(), Vec2(0, 0), size);
  look::Picture(window, "panel", kFrame);
  RectTransform& glow = look::Rect("Glow", &window.transform(), Vec2(0, 30), size * 0.8f);
  look::Picture(glow, "circle", look::Hex(0xffffff, 0.55f));
  // The follower is added to the camera's object, so it belongs to the stage and not to the
  // pop-up's canvas. It needs both ends: the camera to place and the window to place it over.
  UIRectViewport& follow = camera.gameObject().AddComponent<UIRectViewport>();
  follow.targetCamera = &camera;
  follow.frame = &window;
  return window;
}

// A stage of the preview layer at `at`: a camera looking along -z at `lookAt` (stage-local),
// like the game's own camera, so the models are lit the same way. Switched on by its pop-up.
struct Stage {
  GameObject* root = nullptr;
  Camera* camera = nullptr;
};
// `cameraAt` and `lookAt` are both relative to the stage, so a stage can be moved by changing `at`
// alone. The caller adds the models, puts everything on the preview layer and then switches the
// root off.
Stage BuildStage(const char* name, const Vec3& at, const Vec3& cameraAt, const Vec3& lookAt,
                 float fieldOfView) {
  Stage s;
  GameObject& root = look::Node(name, nullptr, at);
  GameObject& camObj = look::Node("PreviewCamera", &root.transform(), cameraAt);
  // LookAt takes a world position, hence the added `at`. This works because the root has no parent
  // and no rotation, so its local position is also its world position.
  camObj.transform().LookAt(at + lookAt);
  Camera& cam = camObj.AddComponent<Camera>();
  cam.isMain = false;
  cam.overlay = true;
  cam.overlaySortingOrder = kPreviewSortingOrder;
  // The stages and the confetti share this one layer, so only distance keeps them out of each
  // other's pictures. The far plane is 30 units away, while the nearest two stages stand more than
  // 560 units apart.
  cam.cullingMask = 1u << Layers::Preview;
  cam.fieldOfView = fieldOfView;
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 30.0f;
  // An empty viewport to begin with: the real one comes from the UIRectViewport that PreviewFrame
  // adds, so a stage without a frame has no area to draw in.
  cam.viewport = Vec4(0.0f);
  s.root = &root;
  s.camera = &cam;
  return s;
}

// A round wooden stand with a grass top, `d` units across.
std::shared_ptr<const Mesh> StandMesh(float d) {
  // The wood fills the height from -0.1 to 0, so a model placed at y = 0 stands on top of it. The
  // grass ends at 0.005, just above the wood, because two surfaces at the same height would
  // flicker. It is 0.2 narrower, which leaves a wooden edge 0.1 wide all round.
  return look::Combine("PreviewStand", {look::Part{Primitives::Cylinder(0.5f, 1.0f, 24),
                                                   {0, -0.05f, 0},
                                                   {},
                                                   Vec3(d, 0.1f, d),
                                                   look::Hex(0xc98b4f)},
                                        look::Part{Primitives::Cylinder(0.5f, 1.0f, 24),
                                                   {0, -0.005f, 0},
                                                   {},
                                                   Vec3(d - 0.2f, 0.02f, d - 0.2f),
                                                   pal::grass}});
}

// ---- workers ------------------------------------------------------------------------------------

void BuildWorkerPopUp(UpgradeController& up) {
  const Vec2 size(940, 1340);
  Layer l = BuildLayer("WorkerUpgradePopUp", "WORKERS", size);
  WorkerUpgradePopUp& popUp = l.root->AddComponent<WorkerUpgradePopUp>();
  // Shortens the wiring: turns a method of this view that takes no arguments into an action for a
  // button.
  auto act = [&popUp](void (WorkerUpgradePopUp::*f)()) { return CallOn(popUp, f); };
  CloseButton(l, act(&WorkerUpgradePopUp::Close));
  Transform* box = &l.box->transform();

  RectTransform& shaft = look::Rect("Shaft", box, Vec2(0, 520), Vec2(600, 60));
  popUp.shaftText = &look::Caption(shaft, "SHAFT 1", 44, kRim);
  CoinCounter(box, 430);

  // The level line: the browse arrows around the level on offer.
  RectTransform& band = look::Rect("Level", box, Vec2(0, 290), Vec2(470, 130));
  look::Picture(band, "panel", pal::goldDeep);
  RectTransform& bandFace = look::Rect("Face", &band.transform(), Vec2(0, 6), Vec2(450, 110));
  look::Picture(bandFace, "panel", pal::gold);
  RectTransform& lvl = look::Rect("Text", &band.transform(), Vec2(0, 4), Vec2(440, 90));
  popUp.levelUpText = &look::Caption(lvl, "Level up x1", 54, pal::white);
  // The whole band is handed over, so hiding it takes the caption along. The arrows are children
  // of the box and stay as they are.
  popUp.levelUpLine = &band.gameObject();
  popUp.prev = &Arrow(box, "Prev", Vec2(-340, 290), false, act(&WorkerUpgradePopUp::Prev));
  popUp.next = &Arrow(box, "Next", Vec2(340, 290), true, act(&WorkerUpgradePopUp::Next));

  struct RowSpec {
    const char* name;
    const char* icon;
    const char* label;
    Color color;
    // A pointer to the view's field, which lets one loop fill four differently named fields.
    Ref<WorkerUpgradeOptionView> WorkerUpgradePopUp::*field;
  };
  const RowSpec rows[] = {
      {"Miners", "icon_helmet", "WORKERS", look::Hex(0xe0a21b), &WorkerUpgradePopUp::miners},
      {"WalkingSpeed", "icon_speed", "WALK SPEED", pal::blue, &WorkerUpgradePopUp::walkingSpeed},
      {"MiningSpeed", "icon_pick", "DIG SPEED", pal::red, &WorkerUpgradePopUp::miningSpeed},
      {"Capacity", "icon_sack", "BAG SIZE", look::Hex(0x9c6b3c), &WorkerUpgradePopUp::capacity}};
  // Rows are 128 high and 148 apart, so there are 20 units between them. The four stand at 120,
  // -28, -176 and -324; the last ends at -388, above the upgrade button, whose top is at -435. A
  // fifth row would not fit without moving the button.
  float y = 120;
  for (const RowSpec& r : rows) {
    StatRow row = BuildStatRow(box, r.name, Vec2(0, y), 820, r.icon, r.label, r.color);
    WorkerUpgradeOptionView& option = row.root->AddComponent<WorkerUpgradeOptionView>();
    option.key = r.label;
    option.currentValueText = row.current;
    option.upgradeValueText = row.gain;
    option.upgradeValueBadge = row.badge;
    // The badge starts green from BuildStatRow; these colours let the view repaint it for a gain,
    // for no gain and for the top level.
    option.gainColor = pal::green;
    option.noGainColor = look::Hex(0xc9b99f);
    option.maxColor = pal::green;
    // Reads as popUp.*(r.field), because the plain dot binds tighter than the pointer-to-member
    // operator.
    popUp.*r.field = &option;
    y -= 148;
  }

  BuyButton(box, -520, popUp, popUp.enabledUpgradeButton, popUp.disabledUpgradeButton);
  up.workerUpgradePopUp = &popUp;
}

// ---- axe and bag --------------------------------------------------------------------------------

// A tab: the selected look (gold, white caption) and the unselected one (tan, brown caption).
std::array<Ref<GameObject>, 2> Tab(Transform* box, const char* name, const char* caption,
                                   const char* icon, float x, Action action) {
  const Vec2 size(390, 116);
  RectTransform& tab = look::Rect(name, box, Vec2(x, 560), size);
  // The tap area belongs to the tab itself and neither look takes taps, so the tab can be pressed
  // whichever look is showing.
  look::Picture(tab, "panel", kShade, true);  // under the looks; takes the taps
  tab.gameObject().AddComponent<Button>();
  tab.gameObject().AddComponent<ButtonAction>().action = std::move(action);
  std::array<Ref<GameObject>, 2> looks;
  // Index 0 is the selected look and index 1 the unselected one, the order the view's
  // ActiveInactive pairs are named for. Both are left switched on here, so the view has to choose
  // between them.
  for (int i = 0; i < 2; ++i) {
    const bool on = i == 0;
    RectTransform& lookRt =
        look::Rect(on ? "Selected" : "Unselected", &tab.transform(), Vec2(0, 0), size);
    look::Picture(lookRt, "panel", on ? pal::goldDeep : look::Hex(0xcfae7c));
    RectTransform& face = look::Rect("Face", &lookRt.transform(), Vec2(0, 6), size - Vec2(16, 16));
    look::Picture(face, "panel", on ? pal::gold : kTabOff);
    RectTransform& mark = look::Rect("Icon", &lookRt.transform(), Vec2(-110, 4), Vec2(70, 70));
    look::Picture(mark, icon, on ? pal::white : kRim);
    RectTransform& label = look::Rect("Text", &lookRt.transform(), Vec2(30, 4), Vec2(220, 80));
    look::Caption(label, caption, 54, on ? pal::white : kRim);
    looks[static_cast<size_t>(i)] = &lookRt.gameObject();
  }
  return looks;
}

void BuildPlayerPopUp(UpgradeController& up) {
  const Vec2 size(940, 1420);
  Layer l = BuildLayer("PlayerUpgradePopUp", "AXE & BAG", size);
  PlayerUpgradePopUpView& popUp = l.root->AddComponent<PlayerUpgradePopUpView>();
  // The tab actions hold this Ref instead of a bare reference, so they can find out whether the
  // view still exists.
  Ref<PlayerUpgradePopUpView> ref(popUp);
  auto act = [&popUp](void (PlayerUpgradePopUpView::*f)()) { return CallOn(popUp, f); };
  // SwitchTab needs a number, so `act` does not fit. The inner lambda copies `ref` and `t`, since
  // both the parameter and this function are gone by the time a tab is pressed. Tab 0 is the axe
  // and tab 1 the bag.
  auto tab = [ref](int t) -> Action {
    return [ref, t] {
      if (PlayerUpgradePopUpView* p = ref.get()) p->SwitchTab(t);
    };
  };
  CloseButton(l, act(&PlayerUpgradePopUpView::Close));
  Transform* box = &l.box->transform();

  popUp.axeTabActiveInactive = Tab(box, "AxeTab", "AXE", "icon_axe", -205, tab(0));
  popUp.bagTabActiveInactive = Tab(box, "BagTab", "BAG", "icon_sack", 205, tab(1));
  CoinCounter(box, 448);

  // The stage: the rig on a round stand, seen from the front like the miner in the game.
  Stage stage =
      BuildStage("PlayerPreviewStage", kPlayerStage, Vec3(0, 1.1f, 5.2f), Vec3(0, 0.92f, 0), 22.0f);
  look::Piece("Stand", &stage.root->transform(),
              Primitives::Shared("PreviewStandRig", [] { return StandMesh(1.5f); }));
  GameObject& rig = look::Node("Rig", &stage.root->transform());
  // The model comes first because the skin view needs its two holder points, where the axe and the
  // bag are attached.
  CharacterRig model = BuildCharacterModel(rig.transform(), Outfit::Player);
  SkinUpdateView& skin = rig.AddComponent<SkinUpdateView>();
  skin.axeHolderPoint = model.axeHolder;
  skin.bagHolderPoint = model.bagHolder;
  // The two poses: turned to show the axe in the right hand, and the bag on the back.
  GameObject& axePose =
      look::Node("AxePoint", &stage.root->transform(), Vec3(0.15f, 0, 0), Vec3(0, -55, 0));
  GameObject& bagPose =
      look::Node("BagPoint", &stage.root->transform(), Vec3(-0.1f, 0, 0), Vec3(0, 155, 0));
  // These two are markers: only their position and rotation are used, so they can stay switched
  // off.
  axePose.SetActive(false);
  bagPose.SetActive(false);
  // The rig begins in the axe pose, which agrees with the bag's figures being hidden further down:
  // the pop-up is built as if the axe tab were chosen.
  rig.transform().SetLocalPosition(axePose.transform().localPosition());
  rig.transform().SetLocalRotation(axePose.transform().localRotation());
  // Has to follow the building of the stand, rig and markers, since it reaches only objects that
  // already exist. One left on another layer would be skipped by the preview camera. The same goes
  // for anything hung on the rig later.
  stage.root->SetLayerRecursively(Layers::Preview);
  stage.root->SetActive(false);
  popUp.rigPoint = &skin;
  popUp.axePoint = &axePose;
  popUp.bagPoint = &bagPose;
  popUp.previewStage = stage.root;

  PreviewFrame(box, Vec2(0, 140), Vec2(740, 500), *stage.camera);
  popUp.prev = &Arrow(box, "Prev", Vec2(-400, 140), false, act(&PlayerUpgradePopUpView::Prev));
  popUp.next = &Arrow(box, "Next", Vec2(400, 140), true, act(&PlayerUpgradePopUpView::Next));

  // Each tab's figures, with the name of the level on offer over the frame's foot.
  auto info = [&](const char* name, const char* icon, const char* label, const Color& color,
                  Ref<Text>& current, Ref<Text>& gain, Ref<Text>& level) -> GameObject& {
    // Both panels are built at this same place, so only one may be visible at a time. The text
    // fields come in by reference, which lets one lambda fill the axe's set and the bag's.
    RectTransform& panel = look::Rect(name, box, Vec2(0, -240), Vec2(820, 250));
    RectTransform& tag = look::Rect("Level", &panel.transform(), Vec2(0, 60), Vec2(300, 84));
    look::Picture(tag, "panel", kRim);
    RectTransform& tagText = look::Rect("Text", &tag.transform(), Vec2(0, 2), Vec2(280, 70));
    level = &look::Caption(tagText, "", 48, pal::white);
    StatRow row =
        BuildStatRow(&panel.transform(), "Capacity", Vec2(0, -64), 820, icon, label, color);
    current = row.current;
    gain = row.gain;
    return panel.gameObject();
  };
  popUp.axeInfo =
      &info("AxeInfo", "icon_axe", "GOLD PER STRIKE", pal::red, popUp.axeCurrentCapacityText,
            popUp.axeDiffCapacityText, popUp.axeLevelText);
  popUp.bagInfo =
      &info("BagInfo", "icon_sack", "BAG SIZE", look::Hex(0x9c6b3c), popUp.bagCurrentCapacityText,
            popUp.bagDiffCapacityText, popUp.bagLevelText);
  popUp.bagInfo->SetActive(false);

  BuyButton(box, -530, popUp, popUp.activeUpgradeButton, popUp.inactiveUpgradeButton);
  up.playerUpgradePopUpView = &popUp;
}

// ---- lift ---------------------------------------------------------------------------------------

void BuildLiftPopUp(UpgradeController& up) {
  const Vec2 size(940, 1300);
  Layer l = BuildLayer("LiftUpgradePopUp", "LIFT", size);
  LiftUpgradePopUpView& popUp = l.root->AddComponent<LiftUpgradePopUpView>();
  auto act = [&popUp](void (LiftUpgradePopUpView::*f)()) { return CallOn(popUp, f); };
  CloseButton(l, act(&LiftUpgradePopUpView::Close));
  Transform* box = &l.box->transform();
  CoinCounter(box, 520);

  // The showcase turns slowly on its stand.
  Stage stage =
      BuildStage("LiftPreviewStage", kLiftStage, Vec3(0, 1.55f, 5.6f), Vec3(0, 0.85f, 0), 28.0f);
  look::Piece("Stand", &stage.root->transform(),
              Primitives::Shared("PreviewStandLift", [] { return StandMesh(2.0f); }));
  // Left empty here as the place for the lift model. The turning is put on this holder, so the
  // stand beside it keeps still; the 25 degrees are the angle it starts from.
  GameObject& holder = look::Node("Holder", &stage.root->transform(), Vec3(0), Vec3(0, 25, 0));
  YRotation& turn = holder.AddComponent<YRotation>();
  turn.rotationSpeed = 24.0f;
  turn.isSelf = true;
  // The holder has no model yet, so whatever is placed in it later needs the preview layer as
  // well, or the camera will not draw it.
  stage.root->SetLayerRecursively(Layers::Preview);
  stage.root->SetActive(false);
  popUp.holder = &holder;
  popUp.previewStage = stage.root;

  PreviewFrame(box, Vec2(0, 170), Vec2(740, 560), *stage.camera);
  popUp.prev = &Arrow(box, "Prev", Vec2(-400, 170), false, act(&LiftUpgradePopUpView::Prev));
  popUp.next = &Arrow(box, "Next", Vec2(400, 170), true, act(&LiftUpgradePopUpView::Next));
  RectTransform& tag = look::Rect("Level", box, Vec2(0, -168), Vec2(300, 84));
  look::Picture(tag, "panel", kRim);
  RectTransform& tagText = look::Rect("Text", &tag.transform(), Vec2(0, 2), Vec2(280, 70));
  popUp.levelText = &look::Caption(tagText, "", 48, pal::white);
  StatRow row = BuildStatRow(box, "Capacity", Vec2(0, -300), 820, "icon_lift", "CAPACITY",
                             look::Hex(0x9a6fd6));
  popUp.currentCapacityText = row.current;
  popUp.diffCapacityText = row.gain;

  BuyButton(box, -490, popUp, popUp.activeUpgradeButton, popUp.inactiveUpgradeButton);
  up.liftUpgradePopUpView = &popUp;
}

// ---- confetti -----------------------------------------------------------------------------------

// Paper squares raining over the whole screen, drawn by a camera of their own above the upgrade
// pop-ups.
ParticleSystem& BuildConfetti() {
  // Unlike the preview stages, this root is not switched off here. With playOnAwake and loop both
  // off, the particle system waits until it is told to play and then runs once.
  GameObject& root = look::Node("Confetti", nullptr, kConfettiStage);
  GameObject& camObj = look::Node("ConfettiCamera", &root.transform(), Vec3(0, 0, 10));
  camObj.transform().LookAt(kConfettiStage);
  Camera& cam = camObj.AddComponent<Camera>();
  cam.isMain = false;
  cam.overlay = true;
  cam.overlaySortingOrder = kConfettiSortingOrder;
  cam.cullingMask = 1u << Layers::Preview;
  cam.fieldOfView = 60.0f;
  cam.nearClipPlane = 1.0f;
  cam.farClipPlane = 20.0f;
  GameObject& emitter = look::Node("Emitter", &root.transform(), Vec3(0, 6.6f, 0));
  ParticleSystem& ps = emitter.AddComponent<ParticleSystem>();
  ps.main.duration = 0.6f;
  ps.main.loop = false;
  ps.main.playOnAwake = false;
  ps.main.startLifetime = ParticleSystem::MinMax(3.0f, 3.8f);
  ps.main.startSpeed = ParticleSystem::MinMax(2.0f, 6.0f);
  ps.main.startSize = ParticleSystem::MinMax(0.14f, 0.26f);
  ps.main.startRotation = ParticleSystem::MinMax(0.0f, 360.0f);
  ps.main.angularVelocity = ParticleSystem::MinMax(-420.0f, 420.0f);
  ps.main.startColorPalette = {pal::gold,           pal::red,  pal::green, pal::blue, pal::purple,
                               look::Hex(0xff8fb1), pal::white};
  ps.main.gravityModifier = 0.5f;
  ps.main.drag = 0.8f;
  ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps.main.maxParticles = 160;
  // No steady stream: all the squares come from the two bursts, 90 at once and 60 a quarter of a
  // second later. Together they make 150, within the limit of 160. They live at least 3 seconds,
  // so playing again sooner finds little room left under that limit.
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {ParticleSystem::Burst{0.0f, 90, 1, 0.01f},
                        ParticleSystem::Burst{0.25f, 60, 1, 0.01f}};
  ps.shape.type = ParticleSystem::ShapeModule::Type::Box;
  ps.shape.boxSize = Vec3(7.5f, 1.0f, 0.5f);
  ps.shape.rotation = Vec3(90, 0, 0);  // +z down: the squares are thrown downwards
  ps.renderer.mode = ParticleSystem::RenderMode::Quad;
  // White leaves the palette colours as they are, and only the opacity changes, from full to 0.6
  // at the end of a square's life.
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.start = Color(1.0f);
  ps.colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.6f);
  root.SetLayerRecursively(Layers::Preview);
  return ps;
}

}  // namespace

// Meant to be called once: a second call would build another set of layers and stages and point
// the controllers at it, leaving the first set in the scene. Both controllers only receive
// pointers to objects that belong to the scene.
void BuildUpgradePopUps(UpgradeController& upgrades, UIController& ui) {
  BuildWorkerPopUp(upgrades);
  BuildPlayerPopUp(upgrades);
  BuildLiftPopUp(upgrades);
  ui.confetti = &BuildConfetti();
}

}  // namespace content
