#include "content/pop_up.h"

#include "content/look.h"
#include "content/widgets.h"
#include "platform/ui.h"
#include "toolkit/bindings.h"
#include "ui/loader_service.h"
#include "ui/pop_up.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;

namespace content {

namespace {

constexpr Color kPaper = look::Hex(0xfff4dc);
constexpr Color kRim = look::Hex(0x8e5a2f);
constexpr Color kDim = look::Hex(0x1a110b, 0.0f);  // the panel's alpha is the pop-up's to set

// A rounded button with a white caption, running `action` when pressed. Laid out by its row.
GameObject& BoxButton(Transform* row, const char* name, const Color& color, Vec2 size,
                      std::function<void()> action, Text*& caption) {
  const w::ButtonParts parts = w::Button(row, name, Vec2(0, 0), size, color, "", std::move(action));
  caption = parts.caption;
  return *parts.object;
}

// A row that centres whichever of its buttons are shown.
Transform& ButtonRow(Transform* box, float y) {
  RectTransform& row = look::Rect("Buttons", box, Vec2(0, y), Vec2(800, 130));
  HorizontalLayoutGroup& layout = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  layout.childAlignment = TextAnchor::MiddleCenter;
  layout.childForceExpandWidth = false;
  layout.childForceExpandHeight = false;
  layout.spacing = 48.0f;
  return row.transform();
}

// The paper box with its wooden rim and drop shadow; children go on the returned rectangle.
RectTransform& Paper(Transform* parent, const char* name, Vec2 size) {
  return w::Paper(parent, name, Vec2(0, 40), size, kRim, kPaper);
}

// A round gold badge sitting on the box's top edge.
void Badge(Transform* box, float top, const char* icon, const Color& iconColor) {
  RectTransform& ring = look::Rect("Badge", box, Vec2(0, top), Vec2(170, 170));
  look::Picture(ring, "circle", kRim);
  RectTransform& face = look::Rect("Face", &ring.transform(), Vec2(0, 0), Vec2(142, 142));
  look::Picture(face, "circle", pal::gold);
  RectTransform& mark = look::Rect("Icon", &ring.transform(), Vec2(0, 0), Vec2(92, 92));
  look::Picture(mark, icon, iconColor);
}

}  // namespace

PopUp& BuildPopUp(GameObject& root) {
  PopUp& popUp = root.AddComponent<PopUp>();

  // Fitted whole: the whole box on a landscape screen too.
  RectTransform& layer = w::Layer("PopUpCanvas", &root.transform(), kPopUpSortingOrder);
  popUp.canvas = &layer.gameObject();
  Transform* lt = &layer.transform();

  // The dimmer catches every tap, so nothing under the pop-up can be pressed while it is up.
  RectTransform& panel = CreateUIObject("Panel", lt);
  panel.Stretch();
  popUp.panel = &look::Picture(panel, nullptr, kDim, true);

  // The ordinary box.
  const Vec2 boxSize(900, 640);
  RectTransform& box = Paper(lt, "PopUpBox", boxSize);
  Transform* bt = &box.transform();
  Badge(bt, boxSize.y * 0.5f, "star", pal::white);
  RectTransform& title = look::Rect("Title", bt, Vec2(0, 170), Vec2(780, 80));
  popUp.titleTextValue = &look::Caption(title, "", 62, kRim);
  RectTransform& details = look::Rect("Details", bt, Vec2(0, 30), Vec2(760, 220));
  popUp.detailsTextValue = &w::Wrapped(details, "", 54, pal::ink);
  Transform& row = ButtonRow(bt, -200);
  Text* submitText = nullptr;
  Text* cancelText = nullptr;
  popUp.submit = &BoxButton(&row, "Submit", pal::green, Vec2(340, 124),
                            CallOn(popUp, &PopUp::Submit), submitText);
  popUp.cancel = &BoxButton(&row, "Cancel", pal::red, Vec2(340, 124), CallOn(popUp, &PopUp::Cancel),
                            cancelText);
  popUp.submitTextValue = submitText;
  popUp.cancelTextValue = cancelText;
  popUp.popUpBox = &box.gameObject();
  box.transform().SetLocalScale(PopUp::kHiddenScale);

  // The revive box: a ring that drains while the player decides, and the two choices.
  // It opens without the panel's fade, so it carries a dimmer of its own.
  RectTransform& revive = CreateUIObject("RevivePopUp", lt);
  revive.Stretch();
  look::Picture(revive, nullptr, look::Hex(0x1a110b, PopUp::kPanelAlpha), true);
  RectTransform& reviveBox = Paper(&revive.transform(), "Box", Vec2(860, 820));
  Transform* rt = &reviveBox.transform();
  RectTransform& reviveTitle = look::Rect("Title", rt, Vec2(0, 300), Vec2(760, 90));
  look::Caption(reviveTitle, "REVIVE?", 72, kRim);
  RectTransform& ring = look::Rect("Ring", rt, Vec2(0, 60), Vec2(300, 300));
  look::Picture(ring, "circle", look::Hex(0xe8dcc4));
  RectTransform& slice = look::Rect("Slice", &ring.transform(), Vec2(0, 0), Vec2(300, 300));
  Image& sliceImage = look::Picture(slice, "circle", pal::gold);
  sliceImage.type = Image::Type::Filled;
  sliceImage.fillMethod = Image::FillMethod::Radial360;
  sliceImage.fillAmount = 0.75f;
  popUp.reviveSliceImage = &sliceImage;
  RectTransform& heart = look::Rect("Icon", &ring.transform(), Vec2(0, 0), Vec2(200, 200));
  look::Picture(heart, "circle", kPaper);
  RectTransform& mark = look::Rect("Mark", &ring.transform(), Vec2(0, 0), Vec2(120, 120));
  look::Picture(mark, "star", pal::white);
  Transform& reviveRow = ButtonRow(rt, -270);
  Text* reviveYes = nullptr;
  Text* reviveNo = nullptr;
  BoxButton(&reviveRow, "Revive", pal::green, Vec2(340, 124), CallOn(popUp, &PopUp::Submit),
            reviveYes);
  BoxButton(&reviveRow, "NoThanks", look::Hex(0x7d7468), Vec2(340, 124),
            CallOn(popUp, &PopUp::Cancel), reviveNo);
  reviveYes->SetText("REVIVE");
  reviveNo->SetText("NO THANKS");
  reviveNo->fontSize = 44.0f;
  revive.gameObject().SetActive(false);
  popUp.revivePopUp = &revive.gameObject();
  return popUp;
}

void BuildLoader(GameObject& root) {
  LoaderService& service = root.AddComponent<LoaderService>();
  RectTransform& layer = w::Layer("LoaderCanvas", &root.transform(), kPopUpSortingOrder + 10);
  // Holds every tap while shown; a purchase with coins completes within one frame.
  RectTransform& shade = CreateUIObject("Shade", &layer.transform());
  shade.Stretch();
  look::Picture(shade, nullptr, look::Hex(0x1a110b, 0.3f), true);
  layer.gameObject().SetActive(false);
  service.loader = &layer.gameObject();
}

}  // namespace content
