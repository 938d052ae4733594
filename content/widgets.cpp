/*
 * Builds boxes and buttons as small trees of rectangles and pictures, created back to front:
 * shadow or shade first, then the coloured body, then the text or icon. One picture in each is set
 * to take taps, and a click reaches the caller's function through a ButtonAction on the same
 * object as the Button. What is returned points into the scene, so it is good only while those
 * objects exist.
 */
#include "content/widgets.h"

#include "content/look.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"

using namespace eng;
namespace pal = look::pal;

namespace content::widgets {

RectTransform& Layer(std::string name, Transform* parent, int sortingOrder) {
  RectTransform& layer = CreateUIObject(std::move(name), parent);
  Canvas& canvas = layer.gameObject().AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = sortingOrder;
  canvas.screenMatchMode = ScreenMatchMode::Expand;  // the whole reference fits any screen
  return layer;
}

Image& Dimmer(Transform* parent, const Color& color) {
  RectTransform& rt = CreateUIObject("Dimmer", parent);
  rt.Stretch();
  // The last argument makes the image take taps; without it they would reach the controls
  // underneath.
  return look::Picture(rt, nullptr, color, true);
}

// The result is the outer box, not the inner paper, so children are placed in coordinates that
// span the rim too, and being added after the three pictures they draw over them.
RectTransform& Paper(Transform* parent, const char* name, Vec2 pos, Vec2 size,
                     const Color& rimColor, const Color& paperColor) {
  RectTransform& box = look::Rect(name, parent, pos, size);
  RectTransform& shadow = look::Rect("Shadow", &box.transform(), Vec2(0, -18), size);
  look::Picture(shadow, "panel", look::Hex(0x000000, 0.35f));
  RectTransform& rim = look::Rect("Rim", &box.transform(), Vec2(0, 0), size);
  look::Picture(rim, "panel", rimColor, true);  // taps on the box go nowhere
  // 28 units smaller in each direction and centred, which leaves 14 units of rim on every side: a
  // 900 x 600 box gets 872 x 572 of paper.
  RectTransform& paper = look::Rect("Paper", &box.transform(), Vec2(0, 0), size - Vec2(28, 28));
  look::Picture(paper, "panel", paperColor);
  return box;
}

// The outer object only groups shade and face, so hiding `object` hides both; the Button sits on
// the face, and the shade showing below it does not react.
ButtonParts Button(Transform* parent, const char* name, Vec2 pos, Vec2 size, const Color& color,
                   std::string caption, std::function<void()> action, float fontSize) {
  ButtonParts parts;
  RectTransform& rt = look::Rect(name, parent, pos, size);
  parts.object = &rt.gameObject();
  RectTransform& shade = look::Rect("Shade", &rt.transform(), Vec2(0, -10), size);
  look::Picture(shade, "panel", look::Hex(0x2b1d14, 0.35f));
  RectTransform& face = look::Rect("Face", &rt.transform(), Vec2(0, 0), size);
  parts.face = &look::Picture(face, "panel", color, true);
  eng::Button& button = face.gameObject().AddComponent<eng::Button>();
  button.targetGraphic = parts.face;
  face.gameObject().AddComponent<ButtonAction>().action = std::move(action);
  RectTransform& label = look::Rect("Text", &face.transform(), Vec2(0, 2), size - Vec2(24, 0));
  parts.caption = &look::Caption(label, std::move(caption), fontSize, pal::white);
  return parts;
}

ButtonParts RoundButton(Transform* parent, const char* name, Vec2 pos, const char* icon,
                        const Color& color, std::string caption, std::function<void()> action) {
  ButtonParts parts;
  RectTransform& rt = look::Rect(name, parent, pos, Vec2(132, 132));
  parts.object = &rt.gameObject();
  RectTransform& shade = look::Rect("Shade", &rt.transform(), Vec2(0, -8), Vec2(132, 132));
  look::Picture(shade, "circle", look::Hex(0x2b1d14, 0.4f));
  RectTransform& face = look::Rect("Face", &rt.transform(), Vec2(0, 0), Vec2(132, 132));
  parts.face = &look::Picture(face, "circle", color, true);
  // The button is the whole piece, so its caption below the face belongs to it.
  eng::Button& button = rt.gameObject().AddComponent<eng::Button>();
  button.targetGraphic = parts.face;
  rt.gameObject().AddComponent<ButtonAction>().action = std::move(action);
  RectTransform& mark = look::Rect("Icon", &face.transform(), Vec2(0, 4), Vec2(84, 84));
  look::Picture(mark, icon, pal::white);
  // The face reaches 66 units below the centre and this 40-unit-high caption, centred at -92,
  // starts at -72, so 6 units separate them.
  RectTransform& label = look::Rect("Text", &rt.transform(), Vec2(0, -92), Vec2(200, 40));
  parts.caption = &look::Caption(label, std::move(caption), 30, pal::white);
  return parts;
}

Text& Wrapped(RectTransform& rt, std::string text, float size, const Color& color) {
  Text& t = look::Caption(rt, std::move(text), size, color);
  t.horizontalOverflow = HorizontalWrapMode::Wrap;
  t.lineSpacing = 1.1f;
  return t;
}

}  // namespace content::widgets
