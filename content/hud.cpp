#include "content/hud.h"

#include "content/look.h"
#include "content/tuning.h"
#include "core/cmath.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/pad_tap.h"
#include "mine/virtual_joystick.h"
#include "platform/ui.h"
#include "toolkit/screen_anchor.h"
#include "ui/ui_controller.h"
#include "upgrades/ui_game_play_currency.h"

using namespace eng;
namespace pal = look::pal;

namespace content {

namespace {

// A counter at the top of the screen: a dark rounded panel with an icon and a number. The number
// starts right of the icon and shrinks to fit, so long amounts ("123.46K") never reach the icon.
Text& Counter(Transform* parent, const char* name, Vec2 anchor, Vec2 pos, const char* icon,
              const Color& iconColor, const std::string& value, GameObject** panelOut,
              RectTransform** iconOut = nullptr) {
  RectTransform& panel = CreateUIObject(name, parent);
  panel.Set(anchor, anchor, anchor, pos, Vec2(320, 96));
  look::Picture(panel, "panel", look::Hex(0x2b1d14, 0.8f));
  RectTransform& ic = look::Rect("Icon", &panel.transform(), Vec2(-110, 0), Vec2(76, 76));
  look::Picture(ic, icon, iconColor);
  if (iconOut) *iconOut = &ic;
  RectTransform& label = look::Rect("Text", &panel.transform(), Vec2(52, 0), Vec2(196, 84));
  Text& t = look::Caption(label, value, 58, pal::white);
  t.alignment = TextAnchor::MiddleLeft;
  t.horizontalOverflow = HorizontalWrapMode::Wrap;
  t.bestFit = true;
  t.bestFitMinSize = 30.0f;
  t.bestFitMaxSize = 58.0f;
  if (panelOut) *panelOut = &panel.gameObject();
  return t;
}

}  // namespace

HudParts BuildHud(GameObject& root) {
  HudParts parts;
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  // Sized by the screen's shorter side: a landscape screen keeps the counters phone-sized.
  canvas.screenMatchMode = ScreenMatchMode::Expand;
  canvas.sortingOrder = 0;
  Transform* t = &root.transform();
  UIController& ui = root.AddComponent<UIController>();
  parts.ui = &ui;

  // The joystick takes every touch that no button takes; the ring jumps to the finger.
  RectTransform& area = CreateUIObject("Joystick", t);
  area.Stretch();
  look::Picture(area, nullptr, Color(1, 1, 1, 0), true);
  VirtualJoystick& stick = area.gameObject().AddComponent<VirtualJoystick>();
  RectTransform& js = look::Rect("Stick", &area.transform(), Vec2(0, -640),
                                 Vec2(tuning::kJoystickRing, tuning::kJoystickRing));
  RectTransform& ring = look::Rect("Ring", &js.transform(), Vec2(0, 0),
                                   Vec2(tuning::kJoystickRing, tuning::kJoystickRing));
  stick.bgImg = &look::Picture(ring, "ring", Color(1, 1, 1, 0.55f));
  RectTransform& knob = look::Rect("Knob", &js.transform(), Vec2(0, 0),
                                   Vec2(tuning::kJoystickKnob, tuning::kJoystickKnob));
  stick.jsImg = &look::Picture(knob, "knob", Color(1, 1, 1, 0.9f));
  stick.jstick = &js.gameObject();
  parts.joystick = &stick;

  // The shafts' boards take taps before the joystick (later siblings are above earlier ones).
  RectTransform& boards = CreateUIObject("Boards", t);
  boards.Stretch();
  ScreenAnchor::layer = &boards.gameObject();
  ScreenAnchor::topInset = 0.16f;  // below the counters
  root.AddComponent<PadTap>().boards = &boards.gameObject();
  ui.targetIndicatorCanvas = &boards.gameObject();  // hidden while an upgrade pop-up is up

  // The game-play screen's counters: coins on the left, gold not yet sold on the right.
  RectTransform& play = CreateUIObject("GamePlay", t);
  play.Stretch();
  ui.gamePlay = &play.gameObject();
  GameObject* coinPanel = nullptr;
  Text& coins = Counter(&play.transform(), "Coins", Vec2(0, 1), Vec2(190, -90), "coin", pal::white,
                        ShortNumber(StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY)), &coinPanel,
                        &parts.coinIcon);
  coinPanel->AddComponent<UIGamePlayCurrency>().currencyText = &coins;
  GameObject* goldPanel = nullptr;
  ui.goldText = &Counter(&play.transform(), "Gold", Vec2(1, 1), Vec2(-190, -90), "nugget",
                         pal::white, "0", &goldPanel);
  // The caption on a plate of its own: it reads against sky and rock alike.
  RectTransform& plate =
      look::Rect("CaptionPlate", &goldPanel->transform(), Vec2(0, -70), Vec2(240, 40));
  look::Picture(plate, "panel", look::Hex(0x2b1d14, 0.8f));
  RectTransform& caption = look::Rect("Caption", &plate.transform(), Vec2(0, 0), Vec2(228, 36));
  look::Caption(caption, "UNSOLD GOLD", 25, look::Hex(0xffe7b0));
  return parts;
}

}  // namespace content
