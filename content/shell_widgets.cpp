/*
 * Builds small groups of UI objects that the shell's screens place and wire up. The builders
 * create rectangles, pictures and captions, and return the part a caller still needs, such as the
 * front text, the pill or the snapping group. What has to go on after building is left to
 * components on the objects: IdleMotion runs a looping tween between enable and disable, and
 * ShadowCopy carries text changes to the shadow. CoinVideo is a plain function that fits a
 * button's action.
 */
#include "content/shell_widgets.h"

#include "content/look.h"
#include "content/widgets.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "toolkit/bindings.h"
#include "ui/scroll_snap_layout_group.h"
#include "ui/ui_button.h"
#include "ui/ui_message.h"
#include "upgrades/ui_game_currency_balance.h"

using namespace eng;
namespace pal = look::pal;

namespace content::shell {

namespace {

// Runs a looping tween while its object is shown.
class IdleMotion : public Component {
 public:
  // Read when OnEnable makes the tween; changing these while it runs has no effect until the
  // object is shown again.
  Vec3 offset{0.0f};
  float seconds = 0.6f;
  bool swell = false;

  void OnEnable() override {
    Transform& t = transform();
    // The resting place is taken once. A tween killed halfway leaves the object off its place, and
    // reading the position again at the next show would make it drift.
    if (!started_) {
      home_ = t.localPosition();
      started_ = true;
    }
    t.SetLocalPosition(home_);
    // Resets a swell that was cut short. The resting scale is taken to be 1, so any other scale on
    // the object is lost here.
    t.SetLocalScale(Vec3(1.0f));
    tween_ =
        swell
            ? Tweens::Scale(t, 1.06f, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo)
            : Tweens::MoveLocal(t, home_ + offset, seconds)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(-1, LoopType::Yoyo);
  }
  // The loops are endless, so nothing else ends the tween.
  void OnDisable() override { tween_.Kill(); }

 private:
  Tween tween_;
  Vec3 home_{0.0f};
  bool started_ = false;
};

// Keeps a shadow saying what its text says.
class ShadowCopy : public Component {
 public:
  Ref<Text> front, shadow;
  void LateUpdate() override {
    // The comparison keeps the shadow's text from being set again in frames where nothing changed.
    if (front && shadow && shadow->text() != front->text()) shadow->SetText(front->text());
  }
};

}  // namespace

RectTransform& Anchored(std::string name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform& rt = CreateUIObject(std::move(name), parent);
  // Both anchors are the same point, so the size is fixed and does not follow the parent. With
  // anchor (1, 1), position (-190, -110) and size 300 x 96, the right edge lies 40 inside the
  // parent's.
  rt.Set(anchor, anchor, Vec2(0.5f), pos, size);
  return rt;
}

Text& Shadowed(RectTransform& rt, std::string text, float fontSize, const Color& color) {
  // The offset scales with the font: at size 96 the shadow lies 4.8 to the right and about 6.2
  // down.
  const float drop = fontSize * 0.05f;
  RectTransform& shadow =
      look::Rect("Shadow", &rt.transform(), Vec2(drop, -drop * 1.3f), rt.rect().size());
  // The shadow is created before the front text so that it is drawn behind it, and it takes its
  // copy of the string before the string is moved away below.
  Text& back = look::Caption(shadow, text, fontSize, look::Hex(0x2b1d14, 0.75f));
  RectTransform& frontRt = look::Rect("Text", &rt.transform(), Vec2(0, 0), rt.rect().size());
  Text& front = look::Caption(frontRt, std::move(text), fontSize, color);
  ShadowCopy& copy = rt.gameObject().AddComponent<ShadowCopy>();
  copy.front = &front;
  copy.shadow = &back;
  return front;
}

RectTransform& CoinCounter(Transform* parent, const char* name, Vec2 anchor, Vec2 pos) {
  RectTransform& pill = Anchored(name, parent, anchor, pos, Vec2(300, 96));
  look::Picture(pill, "panel", look::Hex(0x2b1d14, 0.75f));
  // The shop page finds "Icon" and "Text" by these names to move them, so renaming either means
  // changing BuildShopPage too.
  RectTransform& icon = look::Rect("Icon", &pill.transform(), Vec2(-100, 0), Vec2(72, 72));
  look::Picture(icon, "coin", pal::white);
  RectTransform& label = look::Rect("Text", &pill.transform(), Vec2(40, 0), Vec2(200, 80));
  Text& text = look::Caption(label, "0", 50, pal::white);
  pill.gameObject().AddComponent<UIGameCurrencyBalance>().currencyText = &text;
  return pill;
}

void Tile(Transform* parent, const char* name, Vec2 pos, const char* icon, const Color& color,
          const char* caption, void (*action)()) {
  const Vec2 size(320, 270);
  RectTransform& rt = look::Rect(name, parent, pos, size);
  // Made before the face and 10 lower, so a dark strip shows under the tile.
  RectTransform& shade = look::Rect("Shade", &rt.transform(), Vec2(0, -10), size);
  look::Picture(shade, "panel", look::Hex(0x2b1d14, 0.35f));
  RectTransform& face = look::Rect("Face", &rt.transform(), Vec2(0, 0), size);
  Image& img = look::Picture(face, "panel", color, true);
  Button& button = face.gameObject().AddComponent<Button>();
  button.targetGraphic = &img;
  face.gameObject().AddComponent<ButtonAction>().action = action;
  RectTransform& mark = look::Rect("Icon", &face.transform(), Vec2(0, 30), Vec2(130, 130));
  look::Picture(mark, icon, pal::white);
  RectTransform& label = look::Rect("Text", &face.transform(), Vec2(0, -88), Vec2(300, 56));
  look::Caption(label, caption, 42, pal::white);
}

ScrollSnapLayoutGroup& SnapCarousel(RectTransform& view, bool vertical) {
  RectTransform& content = CreateUIObject("PutItemsUnderThisObject", &view.transform());
  RectTransform& centre = CreateUIObject("CenterTransform", &view.transform());
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.content = &content;
  scroll.horizontal = !vertical;
  scroll.vertical = vertical;
  // The content may be placed freely, so the first and last cards can reach the centre without
  // being pulled back to an edge.
  scroll.movementType = ScrollRect::MovementType::Unrestricted;
  scroll.inertia = false;
  scroll.scrollSensitivity = 0.0f;  // the carousel steps one card per wheel notch itself
  ScrollSnapLayoutGroup& group = view.gameObject().AddComponent<ScrollSnapLayoutGroup>();
  // The group's own default stands for the horizontal case.
  if (vertical) group.scrollType = ScrollType::Verical;
  group.scrollPanel = &content;
  group.centerTransform = &centre.gameObject();
  return group;
}

void Bob(GameObject& o, Vec3 offset, float seconds) {
  IdleMotion& m = o.AddComponent<IdleMotion>();
  m.offset = offset;
  m.seconds = seconds;
}

void Breathe(GameObject& o) {
  IdleMotion& m = o.AddComponent<IdleMotion>();
  m.swell = true;
  // Time for one way; a full swell and return takes 1.6 seconds.
  m.seconds = 0.8f;
}

void CoinVideo() {
  if (AdService::IsVideoAvailable()) {
    UIButton::WatchAd();
    return;
  }
  UIButton::ClickSound();
  // The message line may be absent; the tap then gives just the click sound.
  UIMessage* messages = UIMessage::Instance.get();
  if (messages && messages->emptyCartWarning) messages->Show(*messages->emptyCartWarning);
}

}  // namespace content::shell
