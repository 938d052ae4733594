/*
 * Builds the screens for coin rewards, gifts and rating in code, as trees of rectangles, pictures
 * and captions, and stores the parts each component works with in that component's public fields.
 * The builders only create and wire: what happens later starts from a button, a tap on the gift
 * box, or a caller switching a panel on. Both gift panels share the same frame, box, burst and
 * BACK button helpers, which are templates where the gift's type matters. Button handlers outlive
 * the builder call, so those written here hold a Ref and test it before use.
 */
#include "content/offers.h"

#include <memory>
#include <string>

#include "content/look.h"
#include "content/widgets.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "services/incentive_pop_up.h"
#include "services/rate_service.h"
#include "services/ui_character_gift.h"
#include "services/ui_coin_burst.h"
#include "services/ui_free_gift.h"
#include "toolkit/bindings.h"
#include "ui/modal_layers.h"
#include "ui/ui_button.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;

namespace content {

namespace {

constexpr Color kGiftRed = look::Hex(0xdd3440);
constexpr Color kGiftRedDark = look::Hex(0xb21f2b);

// The box's motion: a slow wobble while it waits, and on "triggerToOpen" the lid flies off while
// the box squashes and swells.
std::shared_ptr<AnimatorController> GiftBoxController() {
  // Idle also puts the lid and body back, for a panel shown again after an opening.
  auto idle = std::make_shared<AnimationClip>("Idle", 1.2f, true);
  // 118 is the lid's resting height in three places: here, in the first key of Open, and in the
  // position GiftBox gives the "Lid" rectangle. Change them together, or the lid jumps when a
  // state starts. "Lid" and "Body" must also match the child names GiftBox uses.
  idle->AddCurve("Lid", CurveProperty::LocalPosition, {{0.0f, Vec3(0, 118, 0)}});
  idle->AddCurve("Body", CurveProperty::LocalScale, {{0.0f, Vec3(1)}});
  // The tilt goes 0, 5, -5, 0 degrees, and the last key falls at 1.2, the clip's length, with the
  // same value as the first, so the loop joins without a jerk.
  idle->AddCurve(
      "Lid", CurveProperty::LocalEulerAngles,
      {{0.0f, Vec3(0, 0, 0)}, {0.3f, Vec3(0, 0, 5)}, {0.9f, Vec3(0, 0, -5)}, {1.2f, Vec3(0, 0, 0)}},
      CurveInterpolation::Smooth);
  auto open = std::make_shared<AnimationClip>("Open", 0.9f, false);
  // The lid first dips 8 units, from 118 to 110, while the body squashes, then rises to 520 and
  // drifts 60 to the right. The shared key time of 0.25 is what makes the two movements read as
  // one push.
  open->AddCurve("Lid", CurveProperty::LocalPosition,
                 {{0.0f, Vec3(0, 118, 0)},
                  {0.25f, Vec3(0, 110, 0)},
                  {0.6f, Vec3(40, 420, 0)},
                  {0.9f, Vec3(60, 520, 0)}},
                 CurveInterpolation::Smooth);
  open->AddCurve("Lid", CurveProperty::LocalEulerAngles,
                 {{0.0f, Vec3(0)}, {0.25f, Vec3(0, 0, -6)}, {0.9f, Vec3(0, 0, 35)}});
  // The body widens as it flattens (1.12 by 0.86) and narrows as it stretches (0.94 by 1.1), which
  // keeps its bulk about the same. It ends at 1.05, not 1, so only Idle's scale key brings it back
  // to full rest.
  open->AddCurve("Body", CurveProperty::LocalScale,
                 {{0.0f, Vec3(1)},
                  {0.25f, Vec3(1.12f, 0.86f, 1)},
                  {0.5f, Vec3(0.94f, 1.1f, 1)},
                  {0.9f, Vec3(1.05f, 1.05f, 1)}},
                 CurveInterpolation::Smooth);
  auto c = std::make_shared<AnimatorController>();
  c->name = "GiftBox";
  // The transition below refers to this trigger by its text, so both spellings have to agree.
  c->AddTrigger("triggerToOpen");
  const int idleState = c->AddState("Idle", idle);
  const int openState = c->AddState("Open", open);
  // This is the only transition. Nothing leads back from Open, so the controller does not return
  // to Idle by itself after the box has opened.
  c->AddTransition(idleState, openState, 0.05f).If("triggerToOpen");
  return c;
}

// The gift box under `holder`: its body and lid, an Animator on `holder` playing them, and a tap
// area over both. Returns the Animator.
Animator& GiftBox(RectTransform& holder, std::function<void()> open) {
  RectTransform& body = look::Rect("Body", &holder.transform(), Vec2(0, -20), Vec2(300, 240));
  look::Picture(body, "panel", kGiftRed);
  RectTransform& band = look::Rect("Band", &body.transform(), Vec2(0, 0), Vec2(64, 240));
  look::Picture(band, "white", pal::gold);
  RectTransform& lid = look::Rect("Lid", &holder.transform(), Vec2(0, 118), Vec2(340, 84));
  look::Picture(lid, "panel", kGiftRedDark);
  // The lid's band and the bow hang from the lid, not the holder, so they fly off and turn with it
  // without curves of their own.
  RectTransform& lidBand = look::Rect("Band", &lid.transform(), Vec2(0, 0), Vec2(64, 84));
  look::Picture(lidBand, "white", pal::gold);
  RectTransform& bow = look::Rect("Bow", &lid.transform(), Vec2(0, 70), Vec2(120, 80));
  look::Picture(bow, "gift", pal::white);
  // The tap area is a child of the holder beside the body and lid, so neither the wobble nor the
  // squash moves or shrinks the place that can be pressed.
  RectTransform& tap = look::Rect("Tap", &holder.transform(), Vec2(0, 20), Vec2(380, 380));
  // A picture with no sprite and zero alpha draws nothing; it is there to receive the tap and to
  // be the button's target graphic.
  Image& area = look::Picture(tap, nullptr, Color(1, 1, 1, 0), true);
  Button& button = tap.gameObject().AddComponent<Button>();
  button.transition = Selectable::Transition::None;
  button.targetGraphic = &area;
  tap.gameObject().AddComponent<ButtonAction>().action = std::move(open);
  // The Animator sits on the holder because the curves name "Lid" and "Body", which are the
  // holder's direct children.
  Animator& animator = holder.gameObject().AddComponent<Animator>();
  animator.SetController(GiftBoxController());
  return animator;
}

// Makes `pieces` pictures stacked on one point and lists them in the component, which gets them
// only through that list. A count of zero gives a burst with an empty list.
UICoinBurst& Burst(Transform* parent, const char* sprite, int pieces) {
  RectTransform& rt = look::Rect("Burst", parent, Vec2(0, 0), Vec2(10, 10));
  UICoinBurst& burst = rt.gameObject().AddComponent<UICoinBurst>();
  for (int i = 0; i < pieces; ++i) {
    RectTransform& p = look::Rect("Piece", &rt.transform(), Vec2(0, 0), Vec2(90, 90));
    burst.pieces.push_back(&look::Picture(p, sprite, pal::white));
  }
  return burst;
}

Text& Title(Transform* parent, Vec2 pos, std::string text) {
  RectTransform& rt = look::Rect("Title", parent, pos, Vec2(960, 120));
  return look::Caption(rt, std::move(text), 96, pal::gold);
}

// A gift panel on a layer of its own: the panel (the modal layer `name`) with the gift's view on
// it, the dimmer and the title. Children go on the panel.
template <class Gift>
Gift& GiftPanel(GameObject& root, const std::string& name, std::string title) {
  // The name does double duty: "FreeGift" gives a canvas called "FreeGiftCanvas" and a panel and
  // modal layer called "FreeGift". Both gift panels use the same sorting order.
  RectTransform& layer = w::Layer(name + "Canvas", &root.transform(), kGiftSortingOrder);
  RectTransform& panel = CreateUIObject(name, &layer.transform());
  panel.Stretch();
  // The modal mark goes on the panel, the object the builders and BACK switch off, and not on the
  // canvas above it, which they leave alone.
  panel.gameObject().AddComponent<ModalLayer>().layerName = name;
  Gift& gift = panel.gameObject().AddComponent<Gift>();
  // The dimmer and title are made before the caller adds its own children, so the gift's content
  // comes after them in the panel.
  w::Dimmer(&panel.transform(), look::Hex(0x1a110b, 0.86f));
  Title(&panel.transform(), Vec2(0, 640), std::move(title));
  return gift;
}

// BACK: puts the panel away once the gift lets it close.
template <class Gift>
GameObject* GiftBackButton(Gift& gift) {
  Ref<Gift> self(gift);
  Ref<GameObject> panel(gift.gameObject());
  return w::Button(&gift.transform(), "Back", Vec2(0, -700), Vec2(360, 124), w::kRim, "BACK",
                   [self, panel] {
                     // A press is ignored, not queued, while the gift says it may not close, so
                     // the player has to press again later.
                     if (!self || !self->isToCloseNow()) return;
                     self->Back();
                     // The panel has its own Ref and is tested after Back() has run, so this step
                     // does not depend on the gift component still being there.
                     if (panel) panel->SetActive(false);
                   })
      .object;
}

}  // namespace

IncentivePopUp& BuildIncentivePopUp(GameObject& root) {
  IncentivePopUp& popUp = root.AddComponent<IncentivePopUp>();
  Ref<IncentivePopUp> self(popUp);
  RectTransform& layer =
      w::Layer("IncentiveCanvas", &root.transform(), kIncentivePopUpSortingOrder);
  layer.gameObject().AddComponent<ModalLayer>().layerName = "IncentivePopUp";
  // This field takes the Canvas component, whereas the rating prompt's field of the same name
  // takes the layer's whole object.
  popUp.canvas = layer.gameObject().GetComponent<Canvas>();
  Transform* lt = &layer.transform();
  // Built with alpha 0, so it is invisible until its colour changes; the gift panels' dimmers have
  // a fixed 0.86 instead.
  popUp.panel = &w::Dimmer(lt, look::Hex(0x1a110b, 0.0f));

  // The message box: "50 COINS!" and its button.
  RectTransform& box = w::Paper(lt, "PopUpBox", Vec2(0, 40), Vec2(860, 560));
  Transform* bt = &box.transform();
  RectTransform& coin = look::Rect("Coin", bt, Vec2(0, 280), Vec2(170, 170));
  look::Picture(coin, "coin", pal::white);
  RectTransform& title = look::Rect("Title", bt, Vec2(0, 150), Vec2(760, 80));
  popUp.titleText = &look::Caption(title, "", 60, w::kRim);
  RectTransform& details = look::Rect("Details", bt, Vec2(0, 30), Vec2(760, 160));
  popUp.detailsText = &w::Wrapped(details, "", 84, pal::goldDeep);
  // The character picture occupies the same centre, (0, 30), as the details text. It starts hidden
  // so that the two do not cover each other.
  RectTransform& holder = look::Rect("CharacterHolder", bt, Vec2(0, 30), Vec2(300, 200));
  popUp.characterImage = &look::Picture(holder, "star", pal::gold);
  holder.gameObject().SetActive(false);
  popUp.characterHolder = &holder.gameObject();
  w::ButtonParts ok = w::Button(bt, "Button", Vec2(0, -170), Vec2(360, 124), pal::green, "OK",
                                CallOn(popUp, &IncentivePopUp::ButtonAction));
  // "OK" is only the starting caption; handing over the text lets the pop-up change it.
  popUp.buttonTextValue = ok.caption;
  popUp.popUpBox = &box.gameObject();

  // The coin offer box.
  RectTransform& offer = w::Paper(lt, "CoinPopUpBox", Vec2(0, 40), Vec2(880, 760));
  Transform* ot = &offer.transform();
  RectTransform& coins = look::Rect("Coins", ot, Vec2(0, 380), Vec2(190, 190));
  look::Picture(coins, "coin", pal::white);
  RectTransform& offerTitle = look::Rect("Title", ot, Vec2(0, 230), Vec2(780, 80));
  look::Caption(offerTitle, "NEED MORE COINS?", 62, w::kRim);
  RectTransform& offerText = look::Rect("Details", ot, Vec2(0, 70), Vec2(760, 220));
  w::Wrapped(offerText, "Sell the gold of the lift at the cart, or open your free gift!", 48,
             pal::ink);
  w::ButtonParts video = w::Button(
      ot, "WatchAd", Vec2(0, -120), Vec2(560, 124), pal::blue, "WATCH VIDEO +50",
      [] { UIButton::WatchAd(); }, 46);
  popUp.watchAd = video.object;
  // Cancel takes an argument here, so the press goes through a lambda with its own check instead
  // of CallOn.
  w::Button(ot, "Ok", Vec2(0, -280), Vec2(360, 124), pal::green, "OK", [self] {
    if (self) self->Cancel(true);
  });
  // Both boxes are centred at (0, 40) on one layer and share its dimmer, so the pop-up gets each
  // box separately to show one or the other.
  popUp.coinPopUpBox = &offer.gameObject();
  return popUp;
}

RateService& BuildRatePrompt(GameObject& root) {
  // The component lives on `root`, outside the layer, so hiding the layer does not switch the
  // service off with it.
  RateService& rate = root.AddComponent<RateService>();
  RectTransform& layer = w::Layer("RateCanvas", &root.transform(), kRatePromptSortingOrder);
  layer.gameObject().AddComponent<ModalLayer>().layerName = "RatePrompt";
  Transform* lt = &layer.transform();
  // Fully applied when open: the colour itself is the dimming.
  // The prompt fades its panel to full alpha; the group keeps the mine visible through it.
  rate.panel = &w::Dimmer(lt, look::Hex(0x1a110b, 0.0f));
  // The group's alpha multiplies the colour's: a panel faded to 1 shows at 0.8. The group is on
  // the dimmer alone, and the box is its sibling, so the box stays fully opaque.
  rate.panel->gameObject().AddComponent<CanvasGroup>().alpha = 0.8f;
  RectTransform& box = w::Paper(lt, "RateBox", Vec2(0, 40), Vec2(880, 700));
  Transform* bt = &box.transform();
  RectTransform& title = look::Rect("Title", bt, Vec2(0, 230), Vec2(780, 90));
  look::Caption(title, "ENJOYING GOLDSHAFT?", 64, w::kRim);
  for (int i = 0; i < 5; ++i) {
    // Centres run -240, -120, 0, 120, 240, which keeps the five stars symmetrical. They are
    // pictures without a button; rating goes through the RATE button below.
    RectTransform& star =
        look::Rect("Star", bt, Vec2(-240.0f + 120.0f * static_cast<float>(i), 90), Vec2(110, 110));
    look::Picture(star, "star", pal::white);
  }
  RectTransform& text = look::Rect("Details", bt, Vec2(0, -40), Vec2(760, 120));
  w::Wrapped(text, "Tell other miners what you think!", 48, pal::ink);
  w::Button(bt, "Later", Vec2(-200, -230), Vec2(340, 124), look::Hex(0x7d7468), "LATER",
            CallOn(rate, &RateService::Close));
  w::Button(bt, "Rate", Vec2(200, -230), Vec2(340, 124), pal::green, "RATE",
            CallOn(rate, &RateService::Rate));
  rate.popUpBox = &box.gameObject();
  rate.canvas = &layer.gameObject();
  layer.gameObject().SetActive(false);  // the prompt starts hidden
  return rate;
}

UIFreeGift& BuildFreeGiftPanel(GameObject& root) {
  UIFreeGift& gift = GiftPanel<UIFreeGift>(root, "FreeGift", "FREE GIFT");
  Transform* pt = &gift.transform();

  RectTransform& holder = look::Rect("GiftBoxHolder", pt, Vec2(0, 0), Vec2(400, 400));
  gift.UIGiftBoxHolder = &holder.gameObject();
  // Holder and box are the same object on this panel. The character gift uses two nested ones, so
  // code shared between them cannot assume they differ.
  gift.UIGiftBox = &holder.gameObject();
  gift.UIGiftBoxAnimator = &GiftBox(holder, CallOn(gift, &UIFreeGift::OpenGiftBox));

  // The arrow and the text hang from one rectangle, so switching `tutorial` hides or shows both.
  RectTransform& hint = look::Rect("Tutorial", pt, Vec2(0, 330), Vec2(400, 200));
  RectTransform& arrow = look::Rect("Arrow", &hint.transform(), Vec2(0, -40), Vec2(110, 110));
  look::Picture(arrow, "arrow_down", pal::white);
  RectTransform& tapText = look::Rect("Text", &hint.transform(), Vec2(0, 60), Vec2(400, 60));
  look::Caption(tapText, "TAP TO OPEN", 48, pal::white);
  gift.tutorial = &hint.gameObject();

  // The coin is a child of the value, so one switch reveals both. The value stands 40 right of
  // centre and its coin 230 left of that, at -190, which balances the pair.
  RectTransform& value = look::Rect("GiftValue", pt, Vec2(40, 0), Vec2(400, 200));
  gift.UIGiftValue = &look::Caption(value, "", 160, pal::gold);
  RectTransform& valueCoin = look::Rect("Coin", &value.transform(), Vec2(-230, 0), Vec2(150, 150));
  look::Picture(valueCoin, "coin", pal::white);
  value.gameObject().SetActive(false);
  gift.coinParticleSystem = &Burst(pt, "coin", 14);

  RectTransform& next = look::Rect("NextGift", pt, Vec2(0, -330), Vec2(900, 80));
  gift.nextGiftText = &look::Caption(next, "", 52, look::Hex(0xffe7b0));
  next.gameObject().SetActive(false);

  gift.backButton = GiftBackButton(gift);
  // Switched off last, once the whole tree and its references are in place; switching this one
  // object on shows everything under it.
  gift.gameObject().SetActive(false);
  return gift;
}

UICharacterGift& BuildCharacterGiftPanel(GameObject& root) {
  UICharacterGift& gift = GiftPanel<UICharacterGift>(root, "CharacterGift", "A GIFT FOR YOU!");
  Transform* pt = &gift.transform();

  // The car drives in from the right with the box on its bed.
  RectTransform& car = look::Rect("Car", pt, Vec2(900, -120), Vec2(520, 220));
  Transform* ct = &car.transform();
  RectTransform& bed = look::Rect("Bed", ct, Vec2(-60, -10), Vec2(420, 120));
  look::Picture(bed, "panel", pal::blue);
  RectTransform& cab = look::Rect("Cab", ct, Vec2(190, 40), Vec2(160, 170));
  look::Picture(cab, "panel", look::Hex(0x2f6fb5));
  RectTransform& window = look::Rect("Window", &cab.transform(), Vec2(10, 30), Vec2(100, 70));
  look::Picture(window, "panel", look::Hex(0xbfe6ff));
  for (float x : {-180.0f, 150.0f}) {
    RectTransform& wheel = look::Rect("Wheel", ct, Vec2(x, -80), Vec2(110, 110));
    look::Picture(wheel, "circle", look::Hex(0x2b2b2b));
    RectTransform& hub = look::Rect("Hub", &wheel.transform(), Vec2(0, 0), Vec2(44, 44));
    look::Picture(hub, "circle", pal::grey);
  }
  gift.UICar = &car.gameObject();
  RectTransform& box = look::Rect("GiftBox", ct, Vec2(-70, 190), Vec2(400, 400));
  // Two levels: the outer box places the gift on the bed, and the inner holder carries the scale
  // and the Animator, so each can change without disturbing the other.
  RectTransform& holder = look::Rect("GiftBoxHolder", &box.transform(), Vec2(0, 0), Vec2(400, 400));
  // The clips move the holder's children, so they play at this scale unchanged: the lid's resting
  // height of 118 comes out as about 83.
  holder.transform().SetLocalScale(Vec3(0.7f, 0.7f, 1.0f));
  gift.UIGiftBox = &box.gameObject();
  gift.UIGiftBoxHolder = &holder.gameObject();
  gift.UIGiftBoxAnimator = &GiftBox(holder, CallOn(gift, &UICharacterGift::OpenGiftBox));
  gift.particle = &Burst(pt, "star", 12);

  // A second way to open the gift, calling the same method as a tap on the box.
  w::ButtonParts open = w::Button(pt, "Open", Vec2(0, -520), Vec2(420, 124), pal::green, "OPEN IT",
                                  CallOn(gift, &UICharacterGift::OpenGiftBox));
  gift.UIUseCoinButton = open.object;
  gift.UIBackButton = GiftBackButton(gift);
  gift.gameObject().SetActive(false);
  return gift;
}

}  // namespace content
